// One PostgreSQL cluster of the test program's own, started on first use in a temporary
// directory and stopped when the program ends; each caller gets a fresh database in it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace crvtest {

class PostgresCluster {
  public:
    /// The URI of a new, empty database, or "" with `why` when it could not be made;
    /// `missing` then says whether PostgreSQL is not installed at all.
    static std::string newDatabase(std::string& why, bool& missing) {
        static PostgresCluster cluster;
        missing = cluster.missing;
        if (cluster.uri.empty()) {
            why = cluster.failure;
            return {};
        }
        static int made = 0;
        const std::string name = "corvanth_test_" + std::to_string(++made);
        const std::string command = "psql -q -v ON_ERROR_STOP=1 '" + cluster.uri +
                                    "' -c 'CREATE DATABASE " + name + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            why = "could not create the database " + name;
            return {};
        }
        return cluster.uri.substr(0, cluster.uri.rfind('/') + 1) + name;
    }

  private:
    PostgresCluster() {
        char pattern[] = "/tmp/crvpg-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            failure = "no temporary directory";
            return;
        }
        directory = pattern;
        const std::string command =
            std::string(CORVANTH_PG_CLUSTER_SCRIPT) + " start " + directory + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        std::string text;
        char buffer[512];
        while (out != nullptr && std::fgets(buffer, sizeof buffer, out) != nullptr) {
            text += buffer;
        }
        const int status = out != nullptr ? pclose(out) : -1;
        if (status != 0) {
            missing = WIFEXITED(status) && WEXITSTATUS(status) == 77;
            failure = "PostgreSQL could not be started: " + text;
            return;
        }
        const std::size_t at = text.rfind("postgresql://");
        uri = at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
        if (uri.empty()) {
            failure = "the cluster script printed no address: " + text;
        }
    }

    ~PostgresCluster() {
        if (!directory.empty()) {
            const std::string command = std::string(CORVANTH_PG_CLUSTER_SCRIPT) + " stop " +
                                        directory + " >/dev/null 2>&1; rm -rf " + directory;
            std::system(command.c_str());
        }
    }

    std::string directory;
    std::string uri;
    std::string failure;
    bool missing = false;
};

} // namespace crvtest
