#pragma once

#include <string>
#include <vector>

namespace norvane {

// What names the application of a desktop window: the program behind the window's process and
// the window's class names. Every member may be empty: a window of a program on another machine
// has no process here, and a window may carry no class.
struct ActiveApplication {
    std::string executable;               // the process's program file name, without folder
    std::vector<std::string> classNames;  // WM_CLASS: instance name, then class name
    bool ownProgram = false;              // a window of this program

    // The name the user knows the application by: the program, else the first class name.
    std::string name() const
    {
        if (!executable.empty()) return executable;
        for (const std::string& className : classNames) {
            if (!className.empty()) return className;
        }
        return {};
    }

    friend bool operator==(const ActiveApplication&, const ActiveApplication&) = default;
};

}  // namespace norvane
