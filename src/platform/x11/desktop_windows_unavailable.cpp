#include "platform/x11/desktop_windows.h"

// The build without the X client library: no desktop's windows can be followed.
namespace norvane {

std::unique_ptr<ActiveWindowWatch> ActiveWindowWatch::start(Listener)
{
    return nullptr;
}

std::vector<ApplicationWindow> applicationsWithWindows()
{
    return {};
}

}  // namespace norvane
