#pragma once
// The one runner under every pass: classic or thorough, whole disk or
// range. It takes the selection, asks the start question, checks the
// destination against the disk, opens the destination and the work's
// output, reads the blocks, stops on Stop or when the disk stops answering,
// shows the status box and the closing report. The work does the rest.

#include "dravik/recovery/pass_context.h"
#include "dravik/recovery/runner/pass_target.h"
#include "dravik/recovery/runner/pass_work.h"

namespace orlamo {

PassOutcome RunPass(PassContext &pass, PassScope scope, PassWork &work);

}  // namespace orlamo
