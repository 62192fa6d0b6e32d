// Contact statistics of the last stamp.
#include "workpiece/engagement_stats.h"

EngagementStats engagement_stats;

void reset_engagement_stats() { engagement_stats = EngagementStats{}; }
