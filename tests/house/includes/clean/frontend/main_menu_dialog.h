// The front end: its own folder, the shared files, the bindings, Qt and its generated forms,
// and SDL for the gamepads.
#pragma once

#include "common/controls/bindings.h"
#include "common/score_table.h"
#include "ui_main_menu_dialog.h"
#include <QDialog>
#include <SDL.h>
