/*
 * Wraps an open hidraw fd as a HID connection that owns the fd and closes it on destruction. Reads
 * and writes retry on EINTR and map the system call result to Done, WouldBlock or Failed. For a
 * device without report ids, each read is shifted by one byte so the caller always sees a report
 * id byte of 0 in front.
 */
#include "device/linux/hidraw_connection.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace norvane {
namespace {

HidConnection::IoStatus statusOf(ssize_t result, size_t& transferred)
{
    if (result > 0) {
        transferred = static_cast<size_t>(result);
        return HidConnection::IoStatus::Done;
    }
    transferred = 0;
    // End of file: the node is gone.
    if (result == 0) return HidConnection::IoStatus::Failed;
    // On the non-blocking fd, EAGAIN or EWOULDBLOCK means no report is queued yet, not that the
    // device failed.
    return errno == EAGAIN || errno == EWOULDBLOCK ? HidConnection::IoStatus::WouldBlock : HidConnection::IoStatus::Failed;
}

}  // namespace

HidrawConnection::HidrawConnection(int fd, HidAttributes attributes, std::vector<uint8_t> reportDescriptor, bool usesReportIds)
    : fd_(fd), attributes_(attributes), reportDescriptor_(std::move(reportDescriptor)), usesReportIds_(usesReportIds)
{
}

HidrawConnection::~HidrawConnection()
{
    ::close(fd_);
}

HidConnection::IoStatus HidrawConnection::read(uint8_t* buffer, size_t length, size_t& transferred)
{
    transferred = 0;
    // The buffer must hold the report id and at least one byte of report.
    const size_t idBytes = usesReportIds_ ? 0 : 1;
    if (length <= idBytes) return IoStatus::Failed;
    ssize_t result;
    do {
        result = ::read(fd_, buffer + idBytes, length - idBytes);
    } while (result < 0 && errno == EINTR);
    const IoStatus status = statusOf(result, transferred);
    if (status == IoStatus::Done && !usesReportIds_) {
        buffer[0] = 0;
        ++transferred;
    }
    return status;
}

// The data goes out as given; unlike read, no report id byte is added or removed.
HidConnection::IoStatus HidrawConnection::write(const uint8_t* data, size_t length, size_t& transferred)
{
    ssize_t result;
    do {
        result = ::write(fd_, data, length);
    } while (result < 0 && errno == EINTR);
    return statusOf(result, transferred);
}

}  // namespace norvane
