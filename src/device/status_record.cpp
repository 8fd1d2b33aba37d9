/*
 * Reads the device status record and replaces byte 3 with the link the channel uses.
 */
#include "device/status_record.h"

#include "device/command_builders.h"
#include "device/command_results.h"

namespace norvane {

int readStatusRecord(CommandChannel& channel, StatusRecord& record)
{
    const int result = ReadStatus(channel, record.bytes, 0);
    if (result == kCommandOk) record.bytes[3] = channel.usesReceiver() ? 1 : 0;
    return result;
}

}  // namespace norvane
