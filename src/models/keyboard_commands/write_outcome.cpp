/*
 * Turns a ProfileWriteOutcome into failure messages on the output and reports success as the
 * output's status still being kExitOk.
 */
#include "models/keyboard_commands/write_outcome.h"

#include "device/command_results.h"

namespace norvane::commands {

bool reportProfileWrite(const ProfileWriteOutcome& outcome, CommandOutput& output)
{
    switch (outcome.macros) {
    case ProfileWriteOutcome::Macros::DoNotFit:
        output.fail("the macros the keys use do not fit in the keyboard's memory: remove " +
                    std::to_string(outcome.eventsToRemove) + " macro events; the keys were not written");
        // Returns at once, without looking at keyResult, since the keys were not written.
        return false;
    case ProfileWriteOutcome::Macros::Failed:
        output.fail("writing the macros to the keyboard failed; the keys were written all the same");
        // A failed macro write is reported, and the key result is still checked.
        break;
    case ProfileWriteOutcome::Macros::Written: break;
    }
    if (outcome.keyResult != kCommandOk) output.fail("writing the key table failed: " + describeResult(outcome.keyResult));
    // Because the result comes from the output's status, a failure recorded on this output before
    // the call also makes it false.
    return output.status == kExitOk;
}

}  // namespace norvane::commands
