// The program itself when its start fails: a status that is not 0 and a
// message naming the folder or file and the cause, on the console and in
// the log file.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempDir.h"

extern char** environ;

namespace {

struct Outcome {
  // Stays -1 when the program could not be started; WIFEXITED is false for that value, so the
  // first assertion on the outcome stops the test.
  int status = -1;
  std::string err;
};

// Runs the program headless for two frames on dataDir, waits for its end and hands back the raw
// wait status with what it wrote to stderr; stdout is dropped and does not reach err.
Outcome palace(const std::string& dataDir) {
  Outcome run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string program = PALACE_PROGRAM;
  std::string dirArg = dataDir;
  char headless[] = "--headless", frames[] = "--frames", two[] = "2", data[] = "--data-dir";
  char* args[] = {program.data(), headless, frames, two, data, dirArg.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go before the reading starts: read reports the end
  // of the stream only once no process holds a write end, so the loop below would otherwise never
  // finish.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return run;
  }
  // The pipe is drained before waitpid, since a child that fills it blocks in its write and would
  // not get to its exit.
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) run.err.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  waitpid(pid, &run.status, 0);
  return run;
}

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(MainExitTest, AFailedStartExitsWithAStatusAndNamesTheFolderAndTheCause) {
  testsupport::TempDir dir;
  const std::filesystem::path root = std::string(dir.path());
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string names;
    const char* cause;
  };
  // The cases run in this order on one folder: the second first removes the file the first left at
  // wdata.
  const Case cases[] = {
      {"a file where the data folder goes", [&] { std::ofstream(root / "wdata") << "x"; }, (root / "wdata").string(),
       "cannot create the data folder"},
      {"a damaged database that cannot be set aside",
       [&] {
         std::filesystem::remove(root / "wdata");
         std::filesystem::create_directories(root / "wdata");
         std::ofstream(root / "wdata" / "local.db") << std::string(8192, 'z');
         // A plain file takes the name of the folder that damaged databases are moved into, so the
         // move has nowhere to go.
         std::ofstream(root / "wdata" / "damaged") << "in the way";
       },
       (root / "wdata" / "local.db").string(), "cannot be set aside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    const Outcome run = palace(root.string());
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_NE(run.err.find(c.names), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
    const std::string log = fileText(root / "qvlog.txt");
    EXPECT_NE(log.find("QV_E"), std::string::npos) << "errors reach the log at the shipped level";
    EXPECT_NE(log.find(c.cause), std::string::npos) << log;
  }
  // A damaged database with room beside it is kept, and the game starts.
  std::filesystem::remove(root / "wdata" / "damaged");
  // local.db still has the 8192 bytes of the second case; a file of that size under damaged/1
  // shows that it was moved at its full length.
  const Outcome kept = palace(root.string());
  ASSERT_TRUE(WIFEXITED(kept.status));
  EXPECT_EQ(WEXITSTATUS(kept.status), 0) << kept.err;
  EXPECT_EQ(std::filesystem::file_size(root / "wdata" / "damaged" / "1" / "local.db"), 8192u);
  // A good folder starts and ends with status 0.
  std::filesystem::remove_all(root / "wdata");
  const Outcome good = palace(root.string());
  ASSERT_TRUE(WIFEXITED(good.status));
  EXPECT_EQ(WEXITSTATUS(good.status), 0) << good.err;
}

}  // namespace
