/*
 * Registers each message name on every call and gathers the returned ids into one ShellMessages.
 * The main window then matches incoming messages against these run-time ids rather than against
 * constants.
 */
#include "shell/shell_messages.h"

#include "platform/registered_messages.h"

namespace norvane {

ShellMessages registerShellMessages()
{
    ShellMessages messages;
    messages.instance = registerWindowMessage(kInstanceMessageName);
    messages.setwndForward = registerWindowMessage(kSetWndForwardMessageName);
    messages.lightControlState = registerWindowMessage(kLightControlStateMessageName);
    messages.lightControlSet = registerWindowMessage(kLightControlSetMessageName);
    messages.worktoolQuery = registerWindowMessage(kWorktoolQueryMessageName);
    messages.audioRecord = registerWindowMessage(audio_record::kAudioRecordMessageName);
    return messages;
}

}  // namespace norvane
