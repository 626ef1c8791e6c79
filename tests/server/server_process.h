// A real crvscores started by a test: its own process on a port the system chooses, on
// loopback, its standard error kept in a file; stopped by SIGTERM or killed.
#pragma once

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace crvtest {

class ServerProcess {
  public:
    /// Starts crvscores with `arguments` (after --listen 127.0.0.1:0) and waits, at most 20 s,
    /// for the line that says where it listens. port() is 0 when it did not start.
    ServerProcess(const std::string& program, std::vector<std::string> arguments,
                  const std::string& logFile)
        : log(logFile) {
        std::vector<std::string> all = {program, "--listen", "127.0.0.1:0"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        pid = fork();
        if (pid == 0) {
            // Ends with the test, even one that crashed, and never holds the test's output open.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            std::freopen("/dev/null", "w", stdout);
            std::freopen(logFile.c_str(), "w", stderr);
            std::vector<char*> argv;
            for (std::string& argument : all) {
                argv.push_back(argument.data());
            }
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        for (int i = 0; i < 400 && portNumber == 0 && running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::string text = output();
            const std::size_t at = text.find("listening on http://127.0.0.1:");
            if (at != std::string::npos) {
                portNumber = std::stoi(text.substr(at + 30));
            }
        }
    }

    ~ServerProcess() {
        if (pid > 0 && running()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    int port() const { return portNumber; }

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", portNumber);
        c.set_connection_timeout(5, 0);
        c.set_read_timeout(30, 0);
        c.set_write_timeout(30, 0);
        return c;
    }

    /// SIGTERM, then the exit status once it ended (at most 30 s; -1 if it did not).
    int stop() { return end(SIGTERM); }
    /// SIGKILL: no chance to finish anything.
    void killNow() { end(SIGKILL); }

    /// What it wrote on standard error so far.
    std::string output() const {
        std::ifstream file(log);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

  private:
    bool running() {
        if (exited) {
            return false;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return !exited;
    }

    int end(int signal) {
        if (!running()) {
            return exitStatus;
        }
        kill(pid, signal);
        for (int i = 0; i < 600 && running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return exited ? exitStatus : -1;
    }

    std::string log;
    pid_t pid = -1;
    int portNumber = 0;
    bool exited = false;
    int exitStatus = -1;
};

} // namespace crvtest
