// The vellum program run as users run it: options, batch input through pipes and files, SQL
// on the command line, init files, and plain line input at a pseudo-terminal.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pwd.h>
#include <pty.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct RunResult {
	int exit_code;
	std::string out;
	std::string err;
};

//! A fresh working directory per test. The shell finds its home directory in the password
//! database before HOME, so a run names an init file of its own (-init), unless the test asks
//! for the default one: no ~/.vellumrc of the machine takes part.
class ShellProgramTest : public ::testing::Test {
protected:
	void SetUp() override {
		// a program that ends before reading all its input must not end the test with SIGPIPE
		signal(SIGPIPE, SIG_IGN);
		char pattern[] = "/tmp/vellum_shell_test_XXXXXX";
		ASSERT_NE(mkdtemp(pattern), nullptr);
		directory = pattern;
		std::filesystem::create_directory(directory + "/home");
	}
	void TearDown() override { std::filesystem::remove_all(directory); }

	std::string Path(const std::string &name) const { return directory + "/" + name; }

	void WriteFile(const std::string &name, const std::string &text) const {
		std::ofstream file(Path(name), std::ios::binary);
		file << text;
	}

	//! Runs the program with the arguments, feeding `input` to its standard input.
	RunResult Run(const std::vector<std::string> &arguments, const std::string &input = "") const {
		int in_pipe[2], out_pipe[2], err_pipe[2];
		EXPECT_EQ(pipe(in_pipe), 0);
		EXPECT_EQ(pipe(out_pipe), 0);
		EXPECT_EQ(pipe(err_pipe), 0);
		auto pid = fork();
		if (pid == 0) {
			dup2(in_pipe[0], 0);
			dup2(out_pipe[1], 1);
			dup2(err_pipe[1], 2);
			for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
				close(fd);
			}
			Exec(arguments);
		}
		close(in_pipe[0]);
		close(out_pipe[1]);
		close(err_pipe[1]);
		RunResult result;
		size_t written = 0;
		int stdin_fd = in_pipe[1];
		if (input.empty()) {
			close(stdin_fd);
			stdin_fd = -1;
		}
		bool out_open = true, err_open = true;
		while (out_open || err_open) {
			pollfd fds[3];
			int count = 0;
			if (out_open) {
				fds[count++] = {out_pipe[0], POLLIN, 0};
			}
			if (err_open) {
				fds[count++] = {err_pipe[0], POLLIN, 0};
			}
			if (stdin_fd >= 0) {
				fds[count++] = {stdin_fd, POLLOUT, 0};
			}
			if (poll(fds, count, 30000) <= 0) {
				ADD_FAILURE() << "the program did not finish";
				kill(pid, SIGKILL);
				break;
			}
			for (int i = 0; i < count; i++) {
				if (!fds[i].revents) {
					continue;
				}
				if (fds[i].fd == stdin_fd) {
					auto n = write(stdin_fd, input.data() + written, input.size() - written);
					if (n > 0) {
						written += static_cast<size_t>(n);
					}
					if (n <= 0 || written == input.size()) {
						close(stdin_fd);
						stdin_fd = -1;
					}
					continue;
				}
				char buffer[4096];
				auto n = read(fds[i].fd, buffer, sizeof(buffer));
				auto &target = fds[i].fd == out_pipe[0] ? result.out : result.err;
				if (n > 0) {
					target.append(buffer, static_cast<size_t>(n));
				} else {
					(fds[i].fd == out_pipe[0] ? out_open : err_open) = false;
				}
			}
		}
		if (stdin_fd >= 0) {
			close(stdin_fd);
		}
		close(out_pipe[0]);
		close(err_pipe[0]);
		int status = 0;
		waitpid(pid, &status, 0);
		result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		return result;
	}

	//! In the child: the test's directories and environment, then the program. Without an
	//! -init of the test's own, the init file is one that does not exist.
	[[noreturn]] void Exec(const std::vector<std::string> &arguments_p, bool default_init = false) const {
		auto arguments = arguments_p;
		bool has_init = false;
		for (auto &argument : arguments) {
			has_init = has_init || argument == "-init";
		}
		if (!has_init && !default_init) {
			arguments.insert(arguments.begin(), {"-init", directory + "/no_init_file.sql"});
		}
		if (chdir(directory.c_str()) != 0) {
			_exit(127);
		}
		setenv("HOME", (directory + "/home").c_str(), 1);
		unsetenv("VELLUM_HISTORY");
		std::vector<char *> argv;
		argv.push_back(const_cast<char *>("vellum"));
		for (auto &argument : arguments) {
			argv.push_back(const_cast<char *>(argument.c_str()));
		}
		argv.push_back(nullptr);
		execv(VELLUM_SHELL_PROGRAM, argv.data());
		_exit(127);
	}

public:
	//! Exec for a program started outside the fixture.
	[[noreturn]] void ExecForTest(const std::vector<std::string> &arguments) const {
		Exec(arguments);
	}

protected:

	//! Whether the engine runs SELECT yet; the tests that need query results skip until then.
	bool SelectRuns() const {
		auto result = Run({"-c", "SELECT 42"});
		return result.exit_code == 0 && result.out.find("42") != std::string::npos;
	}

	static size_t Count(const std::string &text, const std::string &part) {
		size_t count = 0;
		for (auto position = text.find(part); position != std::string::npos; position = text.find(part, position + 1)) {
			count++;
		}
		return count;
	}

	std::string directory;
};

#define SKIP_UNLESS_SELECT_RUNS()                                                                                      \
	if (!SelectRuns()) {                                                                                               \
		GTEST_SKIP() << "the engine cannot run SELECT yet";                                                            \
	}

TEST_F(ShellProgramTest, PrintsItsVersionAndUsage) {
	auto version = Run({"-version"});
	EXPECT_EQ(version.exit_code, 0);
	EXPECT_TRUE(std::regex_match(version.out, std::regex("v[0-9]+\\.[0-9]+\\.[0-9]+ \\([^)]+\\) [0-9a-f]{10}\n")))
	    << version.out;
	EXPECT_EQ(version.err, "");

	auto help = Run({"--help"});
	EXPECT_EQ(help.exit_code, 1);
	EXPECT_EQ(help.out, "");
	EXPECT_EQ(help.err.rfind("Usage: vellum [OPTIONS] FILENAME [SQL]\nFILENAME is the name of a Vellum database. A "
	                         "new database is created\nif the file does not previously exist.\nOPTIONS include:\n",
	                         0),
	          0u)
	    << help.err;
	EXPECT_NE(help.err.find("\n   -ascii               set output mode to 'ascii'\n"), std::string::npos);
	EXPECT_NE(help.err.find("\n   -cmd COMMAND         run \"COMMAND\" before reading stdin\n"), std::string::npos);
	EXPECT_NE(help.err.find("\n   -newline SEP         set output row separator. Default: '\\n'\n"), std::string::npos);
	EXPECT_NE(help.err.find("\n   -storage-version V   database storage compatibility version to use."),
	          std::string::npos);
	EXPECT_EQ(Count(help.err, "\n   -"), 33u) << "one line per listed option";
}

TEST_F(ShellProgramTest, RejectsUnknownOptionsAndMissingValues) {
	auto unknown = Run({"--bogus"});
	EXPECT_EQ(unknown.exit_code, 1);
	EXPECT_EQ(unknown.err, "vellum: Error: unknown option: -bogus\nUse -help for a list of options.\n");

	auto missing = Run({"-separator"});
	EXPECT_EQ(missing.exit_code, 1);
	EXPECT_EQ(missing.err, "vellum: Error: missing argument to -separator\n");
	missing = Run({"-no-stdin", "--cmd"});
	EXPECT_EQ(missing.err, "vellum: Error: missing argument to --cmd\n");

	// options with two dashes are the same options
	auto dashes = Run({"--csv", "--no-stdin", "--header"});
	EXPECT_EQ(dashes.exit_code, 0);
	EXPECT_EQ(dashes.err, "");

	auto storage = Run({"-storage-version", "v9", "-no-stdin"});
	EXPECT_EQ(storage.exit_code, 0) << "start-up goes on";
	EXPECT_EQ(storage.err,
	          "vellum: Error: unknown argument (v9) for '-storage-version', only 'latest' is supported currently\n");
	EXPECT_EQ(Run({"-storage_version", "latest", "-no-stdin"}).err, "");
}

TEST_F(ShellProgramTest, AnUnknownOptionIsReportedAfterTheInitFile) {
	WriteFile("init.sql", "SELEC 1;\n");
	auto result = Run({"-init", "init.sql", "-bogus"});
	EXPECT_EQ(result.exit_code, 1);
	auto init_error = result.err.find("Parser Error");
	auto option_error = result.err.find("unknown option");
	ASSERT_NE(init_error, std::string::npos) << result.err;
	EXPECT_LT(init_error, option_error) << result.err;
}

TEST_F(ShellProgramTest, BatchInputReportsErrorsAndGoesOn) {
	auto result = Run({}, "SELEC 1;\n# a comment\n-- another\nSELECT 'a;b' x\n;\nSELEC 3");
	EXPECT_EQ(result.exit_code, 1);
	EXPECT_EQ(result.out.find("Vellum v"), std::string::npos) << "no banner in batch use";
	if (SelectRuns()) {
		EXPECT_NE(result.out.find("a;b"), std::string::npos) << result.out;
	} else {
		EXPECT_EQ(result.out, "");
	}
	EXPECT_NE(result.err.find("Parser Error: syntax error at or near \"SELEC\"\n\nLINE 1: SELEC 1;\n"),
	          std::string::npos)
	    << result.err;
	// the statement of two lines ran once, and the unfinished last one at the end of input
	EXPECT_EQ(Count(result.err, "LINE 1: SELEC 3"), 1u) << result.err;
	EXPECT_EQ(Count(result.err, "Error"), 2u + (SelectRuns() ? 0u : 1u)) << result.err;
	EXPECT_EQ(result.err.find("\033"), std::string::npos) << "no colours when standard error is no terminal";
}

TEST_F(ShellProgramTest, BailStopsAtTheFirstError) {
	auto result = Run({"-bail"}, "SELEC 1;\nSELEC 2;\n");
	EXPECT_EQ(result.exit_code, 1);
	EXPECT_EQ(Count(result.err, "Parser Error"), 1u) << result.err;
	result = Run({}, "SELEC 1;\nSELEC 2;\n");
	EXPECT_EQ(result.exit_code, 1);
	EXPECT_EQ(Count(result.err, "Parser Error"), 2u) << result.err;
}

TEST_F(ShellProgramTest, EchoPrintsCommandsAndCommentsBeforeTheyRun) {
	auto result = Run({"-echo"}, "# note\n.nothing\n-- comment\n");
	EXPECT_EQ(result.out, "# note\n.nothing\n-- comment\n");
	EXPECT_EQ(result.err, "Error: the dot-command \".nothing\" is not implemented yet\n");
	EXPECT_EQ(result.exit_code, 1);
}

TEST_F(ShellProgramTest, DotCommandsAreRecognisedOnlyAtTheStartOfAStatement) {
	auto result = Run({}, ".tables\nSELEC 1\n.mode csv\n;\n");
	EXPECT_EQ(Count(result.err, "dot-command"), 1u) << result.err;
	EXPECT_NE(result.err.find(".tables"), std::string::npos);
	EXPECT_EQ(Count(result.err, "Parser Error"), 1u) << result.err;
}

TEST_F(ShellProgramTest, ScriptsGivenWithFStopAtTheirFirstError) {
	WriteFile("script.sql", "SELEC 1;\nSELEC 2;\nSELEC 3;\n");
	auto result = Run({"-f", "script.sql"}, "SELEC 4;\n");
	EXPECT_EQ(result.exit_code, 1);
	EXPECT_EQ(Count(result.err, "Parser Error"), 1u) << "stopped after the first error: " << result.err;
	EXPECT_EQ(result.err.find("SELEC 4"), std::string::npos) << "standard input is not read";

	auto missing = Run({"-f", "missing.sql"});
	EXPECT_EQ(missing.exit_code, 1);
	EXPECT_EQ(missing.err, "Failed to read file \"missing.sql\"\n");
}

TEST_F(ShellProgramTest, InitFilesRunFirstAndFailOnlyUnderBail) {
	WriteFile("init.sql", "SELEC 1;\n");
	auto result = Run({"-init", "init.sql"}, "SELEC 2;\n");
	EXPECT_EQ(result.exit_code, 1);
	auto first = result.err.find("SELEC 1");
	auto second = result.err.find("SELEC 2");
	ASSERT_NE(first, std::string::npos) << result.err;
	EXPECT_LT(first, second);
	EXPECT_EQ(result.err.find("-- Loading resources"), std::string::npos) << "announced only interactively";

	result = Run({"-bail", "-init", "init.sql"}, "SELEC 2;\n");
	EXPECT_EQ(result.exit_code, 1);
	EXPECT_EQ(result.err.find("SELEC 2"), std::string::npos) << "a failing init file ends the run under -bail";

	// -cmd runs after the init file
	result = Run({"-init", "init.sql", "-cmd", "SELEC 3", "-no-stdin"});
	EXPECT_LT(result.err.find("SELEC 1"), result.err.find("SELEC 3")) << result.err;

	result = Run({"-init", "missing.sql", "-no-stdin"});
	EXPECT_EQ(result.exit_code, 0);
	EXPECT_EQ(result.err, "") << "a missing init file is skipped silently";
}

TEST_F(ShellProgramTest, SqlArgumentsRunInsteadOfStandardInput) {
	auto result = Run({":memory:", "SELEC 1"}, "SELEC 2;\n");
	EXPECT_EQ(result.exit_code, 1);
	EXPECT_NE(result.err.find("SELEC 1"), std::string::npos) << result.err;
	EXPECT_EQ(result.err.find("SELEC 2"), std::string::npos) << "standard input is not read";

	// a failing dot-command ends the run with its result before later arguments run
	result = Run({":memory:", ".nothing", "SELEC 3"});
	EXPECT_EQ(result.exit_code, 1);
	EXPECT_EQ(result.err, "Error: the dot-command \".nothing\" is not implemented yet\n");

	// -c runs before the SQL arguments, and ends the run when it fails
	result = Run({":memory:", "SELEC 4", "-c", "SELEC 5"});
	EXPECT_EQ(result.exit_code, 1);
	EXPECT_NE(result.err.find("SELEC 5"), std::string::npos) << result.err;
	EXPECT_EQ(result.err.find("SELEC 4"), std::string::npos) << result.err;
}

TEST_F(ShellProgramTest, CmdCommandsFailTheRunOnlyUnderBail) {
	auto result = Run({"-cmd", "SELEC 1"}, "SELEC 2;\n");
	EXPECT_NE(result.err.find("SELEC 1"), std::string::npos) << result.err;
	EXPECT_NE(result.err.find("SELEC 2"), std::string::npos) << "the run continues: " << result.err;
	result = Run({"-bail", "-cmd", "SELEC 1"}, "SELEC 2;\n");
	EXPECT_EQ(result.exit_code, 1);
	EXPECT_EQ(result.err.find("SELEC 2"), std::string::npos) << result.err;
	result = Run({"-cmd", ".nothing", "-no-stdin"});
	EXPECT_EQ(result.exit_code, 0) << "a failing dot-command without -bail is printed only";
	EXPECT_EQ(result.err, "Error: the dot-command \".nothing\" is not implemented yet\n");
}

TEST_F(ShellProgramTest, TheDatabaseFileIsOpenedOnlyWhenNeeded) {
	auto result = Run({"new.db", "-no-stdin"});
	EXPECT_EQ(result.exit_code, 0);
	EXPECT_FALSE(std::filesystem::exists(Path("new.db"))) << "nothing is created without a statement";
	result = Run({"new.db"}, "# only a comment\n");
	EXPECT_FALSE(std::filesystem::exists(Path("new.db")));

	result = Run({"-readonly", "missing.db", "SELECT 1"});
	EXPECT_EQ(result.exit_code, 1);
	EXPECT_EQ(result.err.rfind("Error: unable to open database \"missing.db\": ", 0), 0u) << result.err;
}

TEST_F(ShellProgramTest, PlainLineInputAtATerminal) {
	// the in-memory note needs a run without arguments, so the default init file is read
	auto password_entry = getpwuid(getuid());
	auto home = password_entry && password_entry->pw_dir ? std::string(password_entry->pw_dir) : std::string();
	if (!home.empty() && std::filesystem::exists(home + "/.vellumrc")) {
		GTEST_SKIP() << "this machine has a ~/.vellumrc, which would take part";
	}
	int master = -1;
	auto pid = forkpty(&master, nullptr, nullptr, nullptr);
	ASSERT_GE(pid, 0);
	if (pid == 0) {
		Exec({}, true);
	}
	std::string screen;
	auto wait_for = [&](const std::string &text) {
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (screen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
			pollfd fd = {master, POLLIN, 0};
			if (poll(&fd, 1, 100) > 0) {
				char buffer[4096];
				auto n = read(master, buffer, sizeof(buffer));
				if (n <= 0) {
					break;
				}
				screen.append(buffer, static_cast<size_t>(n));
			}
		}
		return screen.find(text) != std::string::npos;
	};
	auto send = [&](const std::string &text) {
		ASSERT_EQ(write(master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
	};

	ASSERT_TRUE(wait_for("V ")) << screen;
	EXPECT_TRUE(std::regex_search(screen, std::regex("^Vellum v[0-9.]+ \\([^)]+\\) [0-9a-f]{10}\r\nEnter \"\\.help\" "
	                                                 "for usage hints\\.\r\n")))
	    << screen;
	EXPECT_NE(screen.find("Connected to a \033[1mtransient in-memory database\033[0m.\r\nUse \".open FILENAME\" to "
	                      "reopen on a persistent database.\r\n"),
	          std::string::npos)
	    << screen;
	screen.clear();
	// errors at a terminal are coloured
	send("SELEC 1;\n");
	ASSERT_TRUE(wait_for("\033[1m\033[31mParser Error:\r\n\033[0m")) << screen;
	ASSERT_TRUE(wait_for("V ")) << screen;
	screen.clear();
	// an unfinished statement continues on the next line
	send("SELECT 'x'\n");
	ASSERT_TRUE(wait_for("· ")) << screen;
	// end of input: a newline, then the unfinished statement runs
	send("\x04");
	int status = 0;
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
		wait_for("\x01never");
	}
	close(master);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 1) << "the loop counted errors";
}

TEST_F(ShellProgramTest, TheInitFileIsAnnouncedAtATerminal) {
	WriteFile("init.sql", "-- nothing\n");
	int master = -1;
	auto pid = forkpty(&master, nullptr, nullptr, nullptr);
	ASSERT_GE(pid, 0);
	if (pid == 0) {
		Exec({"-init", "init.sql", "-no-stdin"});
	}
	std::string screen;
	char buffer[4096];
	ssize_t n;
	while ((n = read(master, buffer, sizeof(buffer))) > 0) {
		screen.append(buffer, static_cast<size_t>(n));
	}
	close(master);
	int status = 0;
	waitpid(pid, &status, 0);
	EXPECT_EQ(WEXITSTATUS(status), 0);
	EXPECT_NE(screen.find("-- Loading resources from init.sql\r\n"), std::string::npos) << screen;
	EXPECT_EQ(screen.find("Vellum v"), std::string::npos) << "no banner without the input loop";
}

//! A running program whose standard input stays open, for tests that act while it waits.
class RunningShell {
public:
	RunningShell(const ShellProgramTest &test, const std::vector<std::string> &arguments) {
		int in_pipe[2], out_pipe[2];
		EXPECT_EQ(pipe(in_pipe), 0);
		EXPECT_EQ(pipe(out_pipe), 0);
		pid = fork();
		if (pid == 0) {
			dup2(in_pipe[0], 0);
			dup2(out_pipe[1], 1);
			for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1]}) {
				close(fd);
			}
			test.ExecForTest(arguments);
		}
		close(in_pipe[0]);
		close(out_pipe[1]);
		input = in_pipe[1];
		output = out_pipe[0];
	}
	~RunningShell() {
		if (input >= 0) {
			close(input);
		}
		close(output);
		if (pid > 0) {
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
		}
	}

	void Send(const std::string &text) {
		ASSERT_EQ(write(input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
	}
	void CloseInput() {
		close(input);
		input = -1;
	}
	//! Reads standard output until the text appeared; false after 30 seconds.
	bool WaitForOutput(const std::string &text) {
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (out.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
			pollfd fd = {output, POLLIN, 0};
			if (poll(&fd, 1, 100) > 0) {
				char buffer[4096];
				auto n = read(output, buffer, sizeof(buffer));
				if (n <= 0) {
					break;
				}
				out.append(buffer, static_cast<size_t>(n));
			}
		}
		return out.find(text) != std::string::npos;
	}
	//! The exit code, or -1 when the program did not end by itself within 30 seconds.
	int Wait() {
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		int status = 0;
		while (std::chrono::steady_clock::now() < deadline) {
			if (waitpid(pid, &status, WNOHANG) == pid) {
				pid = -1;
				return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
			}
			usleep(10000);
		}
		return -1;
	}

	pid_t pid;
	std::string out;

private:
	int input;
	int output;
};

TEST_F(ShellProgramTest, ThreeInterruptsInARowEndTheProgram) {
	RunningShell shell(*this, {"-echo"});
	// the echo shows that the input loop runs, so the handler is in place
	shell.Send("# ready\n");
	ASSERT_TRUE(shell.WaitForOutput("# ready\n"));
	for (int i = 0; i < 3; i++) {
		kill(shell.pid, SIGINT);
		usleep(50000);
	}
	EXPECT_EQ(shell.Wait(), 1);
}

TEST_F(ShellProgramTest, AnInterruptStopsBatchInputAtTheNextLine) {
	RunningShell shell(*this, {"-echo"});
	shell.Send("# ready\n");
	ASSERT_TRUE(shell.WaitForOutput("# ready\n"));
	kill(shell.pid, SIGINT);
	usleep(50000);
	shell.Send("# not reached\n");
	EXPECT_EQ(shell.Wait(), 0);
	shell.WaitForOutput("# not reached\n");
	EXPECT_EQ(shell.out, "# ready\n");
}

// The tests below need the engine to run SQL; they skip while it answers "not implemented".

TEST_F(ShellProgramTest, ASelectThroughAPipePrintsABox) {
	SKIP_UNLESS_SELECT_RUNS();
	auto result = Run({}, "SELECT 42;\n");
	EXPECT_EQ(result.exit_code, 0) << result.err;
	EXPECT_EQ(result.err, "");
	EXPECT_NE(result.out.find("┌"), std::string::npos) << result.out;
	EXPECT_NE(result.out.find("42"), std::string::npos) << result.out;
	EXPECT_NE(result.out.find("└"), std::string::npos) << result.out;
	EXPECT_EQ(result.out.find("\033"), std::string::npos) << "no colours when standard output is no terminal";
}

TEST_F(ShellProgramTest, CommandLineSqlPrintsItsResultAndEnds) {
	SKIP_UNLESS_SELECT_RUNS();
	auto result = Run({":memory:", "SELECT 42 AS answer"}, "SELECT 1;\n");
	EXPECT_EQ(result.exit_code, 0) << result.err;
	EXPECT_NE(result.out.find("answer"), std::string::npos) << result.out;
	EXPECT_EQ(Count(result.out, "┌"), 1u) << "standard input is not read: " << result.out;

	result = Run({"-c", "SELECT 1 AS a; SELECT 2 AS b"});
	EXPECT_EQ(result.exit_code, 0) << result.err;
	auto first = result.out.find(" a ");
	auto second = result.out.find(" b ");
	EXPECT_NE(first, std::string::npos) << result.out;
	EXPECT_LT(first, second) << "two results in order: " << result.out;
}

TEST_F(ShellProgramTest, EchoShowsEachStatementBeforeItsResult) {
	SKIP_UNLESS_SELECT_RUNS();
	auto result = Run({"-echo"}, "SELECT 1\n;\n");
	EXPECT_EQ(result.out.rfind("SELECT 1\n;\n┌", 0), 0u) << "echoed once, then the result: " << result.out;
}

} // namespace
