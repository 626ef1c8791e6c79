// The front end's run: game result, then main menu.
#include "frontend/front_end.h"

#include "common/process_game_result.h"
#include "data/assets.h"
#include "frontend/controls_dialog.h"
#include "frontend/high_scores_dialog.h"
#include "frontend/main_menu_dialog.h"
#include "frontend/name_entry_dialog.h"
#include "frontend/online_sender.h"
#include "frontend/pad_navigation.h"
#include "frontend/save_warning.h"

namespace crv {

QIcon applicationIcon() {
    QIcon icon;
    for (const PictureFile& file : iconFiles) {
        icon.addFile(QStringLiteral(":/pictures/") + QString::fromLatin1(file.name),
                     QSize(file.width, file.height));
    }
    return icon;
}

int runFrontEnd(const std::vector<std::string>& arguments, const QString& gameDirectory) {
    // A pad works in every dialog from the first, the name entry after a game included.
    PadNavigation pads;
    // A controls dialog binding a button takes the pad's presses itself meanwhile.
    pads.setCapture({&ControlsDialog::capturing, [](int button) {
                         return ControlsDialog::takePadButton(
                             static_cast<SDL_GameControllerButton>(button));
                     }});

    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }

    // The result dialogs run before the menu exists, so the player meets them first.
    GameResultHooks hooks;
    // The name just entered is the one the "Online scores" dialog offers to play under.
    QString enteredName;
    hooks.askName = [&enteredName](std::int32_t score) {
        NameEntryDialog dialog(score);
        dialog.exec();
        enteredName = dialog.name();
        return dialog.name().toStdString();
    };
    hooks.showScoreTables = [&gameDirectory, &enteredName] {
        HighScoresDialog dialog(gameDirectory, nullptr, enteredName);
        dialog.exec();
    };
    hooks.saveFailed = [](const char* fileName, FileStatus status) {
        warnSaveFailed(nullptr, fileName, status);
    };
    // The menu's event loop carries the sending; what is not sent by its end waits in the outbox.
    OnlineSender online;
    MainMenuDialog* shownMenu = nullptr;
    QString lastStatus;
    QObject::connect(&online, &OnlineSender::statusChanged, [&](const QString& line) {
        printProblem(line.toStdString());
        lastStatus = line;
        if (shownMenu != nullptr) {
            shownMenu->showOnlineStatus(line);
        }
    });
    if (processGameResult(static_cast<int>(argv.size()), argv.data(), hooks)) {
        online.gameEnded();
    } else {
        online.flush();
    }

    MainMenuDialog menu(gameDirectory);
    menu.showOnlineStatus(lastStatus);
    shownMenu = &menu;
    menu.exec();
    shownMenu = nullptr;
    return 0;
}

} // namespace crv
