// The simulated machining centre as the machine definition (MTL) file describes it: its
// name, tool-change type and time, rapid speeds and accelerations, maximum feed rates and
// the attachments that can be mounted on the spindle. `read_mtl_file` fills it; the
// machining-time estimate, the tool change and T word of the run, and the attachment
// checks and drawing read it directly. Values marked "kept" survive a new reading that
// does not give them; the others are reset at every reading.
#pragma once

#include <string>

#include "workpiece/attachment.h"

constexpr int MACHINE_NAME_MAX = 255;   // characters kept of the NAME line
constexpr int MAX_ATTACHMENT_IDS = 10;  // ATTACHMENT lines listed per file
constexpr int MAX_ATTACHMENT_ID = 10;   // records exist for ids 0..10
constexpr int ATC_TYPE_DIRECT = 1;
constexpr int ATC_TYPE_WAIT = 2;
constexpr int ATC_TYPE_WAIT2 = 3;
constexpr int T_FORMAT_PLAIN = 0;
constexpr int T_FORMAT_DIRECT_TNM = 4;  // ATC TYPE = DIRECT T<n>,<m>

struct MachineDefinition {
    std::string machine_name;        // NAME, at most 255 characters; kept
    int atc_type = ATC_TYPE_DIRECT;  // 1 DIRECT, 2 WAIT, 3 WAIT2; reset at every reading
    int t_format = T_FORMAT_PLAIN;   // 0 plain, 4 DIRECT T<n>,<m>; reset at every reading
    int t_format_n = 0;              // n of T<n>,<m>; kept
    int t_format_m = 0;              // m of T<n>,<m>; kept
    float tool_change_time = 1.0f;   // seconds; kept
    float rapid_speed[3] = {10000.0f, 10000.0f, 10000.0f};   // X, Y, Z, mm/min; kept
    float rapid_acceleration[3] = {0.1f, 0.1f, 0.1f};        // units of 9800 mm/s^2; kept
    float max_feedrate[3] = {10000.0f, 10000.0f, 10000.0f};  // X, Y, Z, mm/min; kept
    float acceleration[3] = {0.3f, 0.3f, 0.3f};              // cutting, units of 9800 mm/s^2; kept
    int ini_attachment = 0;                         // attachment id mounted at start; reset
    int attachment_ids[MAX_ATTACHMENT_IDS] = {};    // ids in the order of the ATTACHMENT lines
    int attachment_count = 0;                       // entries of attachment_ids in use; reset
    Attachment attachments[MAX_ATTACHMENT_ID + 1];  // by id 0..10; kept
};

extern MachineDefinition machine_definition;

// Returns the machine definition to its program-start values.
void reset_machine_definition();
