// Runs every front-end test class in one QApplication.
#include <QApplication>
#include <QObject>

#include <memory>
#include <vector>

// Each factory is defined in its own test file, so no test class declaration is needed here.
std::unique_ptr<QObject> makeOptionsDialogTests();
std::unique_ptr<QObject> makeMainMenuDialogTests();
std::unique_ptr<QObject> makeScoreDialogsTests();
std::unique_ptr<QObject> makeFrontEndFlowTests();
std::unique_ptr<QObject> makeReplayFilesTests();
std::unique_ptr<QObject> makeOnlineTests();
std::unique_ptr<QObject> makeOnlineScoresDialogTests();
std::unique_ptr<QObject> makeControlsDialogTests();
std::unique_ptr<QObject> makePadNavigationTests();
std::unique_ptr<QObject> makeAccessibilityTests();

#include <QtTest>

int main(int argc, char** argv) {
    // Every suite shares this one application, which must exist before any widget is built.
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> suites;
    suites.push_back(makeOptionsDialogTests());
    suites.push_back(makeMainMenuDialogTests());
    suites.push_back(makeScoreDialogsTests());
    suites.push_back(makeFrontEndFlowTests());
    suites.push_back(makeReplayFilesTests());
    suites.push_back(makeOnlineTests());
    suites.push_back(makeOnlineScoresDialogTests());
    suites.push_back(makeControlsDialogTests());
    suites.push_back(makePadNavigationTests());
    suites.push_back(makeAccessibilityTests());
    // qExec returns the number of failed tests in a suite, so the sum stays zero only when every
    // suite passes.
    int failures = 0;
    for (const auto& suite : suites) {
        // Each suite gets the same command line, so QtTest options apply to all of them.
        failures += QTest::qExec(suite.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
