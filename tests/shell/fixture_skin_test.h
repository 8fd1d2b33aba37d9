#pragma once

#include "shell_test_support.h"
#include "ui/language_manager.h"
#include "ui/skin_resources.h"
#include "ui/window.h"

#include <gtest/gtest.h>

namespace norvane::test {

// Tests of the program's windows on the small fixture skins: every test starts with the fixture
// skin folder, no language texts and the global dpi at 96.
class FixtureSkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::SkinResources::instance().setFolder(QString::fromStdString(fixtureFolder() + "/skin"));
        ui::LanguageManager::instance().clear();
        ui::Window::setGlobalDpi(96);
    }
    void TearDown() override { ui::Window::setGlobalDpi(96); }
};

}  // namespace norvane::test
