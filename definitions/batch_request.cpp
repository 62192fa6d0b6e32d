// The command line's request.
#include "definitions/batch_request.h"

BatchRequest batch_request;

void reset_batch_request() {
    batch_request = BatchRequest{};
}
