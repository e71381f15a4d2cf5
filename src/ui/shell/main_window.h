// frmZhu, the main window. Its creation and destruction bound the life of the program.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/config_file.h"
#include "shell/app_settings.h"
#include "ui/common/base_window.h"

namespace vlm {

class MainWindow : public BaseWindow<MainWindow> {
public:
    explicit MainWindow(ConfigFile& config);
    bool Create(int showCommand);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

private:
    void onCreate();
    void saveMain();

    ConfigFile& config_;
    ScheduleFields fields_;
};

}  // namespace vlm
