/*
 * Runs one command and writes its wall time, its processor time (user and
 * system), its peak resident memory and its exit code to a file:
 * "WALL_SECONDS CPU_SECONDS MAXRSS_KB EXIT_CODE\n".
 *
 * Usage: child_usage RESULT_FILE PROGRAM [ARGUMENT ...]
 *
 * Why a separate launcher: a child's ru_maxrss keeps the high-water mark of
 * the process it was forked from, so a compiler started straight from the
 * Python harness would never show less than the interpreter's own 14 MB or
 * so. This launcher is a few hundred kilobytes, well under what either
 * compiler uses, and it times the child alone, without its own start-up.
 */
#define _GNU_SOURCE
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum {
  kLauncherFailed = 125,   /* the measurement itself could not be made */
  kExecFailed = 127,       /* the shell's code for a command not run */
  kSignalCodeBase = 128,   /* the shell's code for a child ended by a signal */
  kFirstCommandArgument = 2
};

static double Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static double SecondsOf(struct timeval time) {
  return (double)time.tv_sec + (double)time.tv_usec / 1e6;
}

static int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return kSignalCodeBase + WTERMSIG(status);
  return kLauncherFailed;
}

int main(int argc, char **argv) {
  if (argc <= kFirstCommandArgument) {
    fprintf(stderr, "usage: child_usage RESULT_FILE PROGRAM [ARGUMENT ...]\n");
    return kLauncherFailed;
  }
  FILE *result = fopen(argv[1], "w");
  if (result == NULL) {
    perror(argv[1]);
    return kLauncherFailed;
  }

  double started = Now();
  pid_t child = fork();
  if (child < 0) {
    perror("fork");
    return kLauncherFailed;
  }
  if (child == 0) {
    execvp(argv[kFirstCommandArgument], argv + kFirstCommandArgument);
    perror(argv[kFirstCommandArgument]);
    _exit(kExecFailed);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) {
    perror("wait4");
    return kLauncherFailed;
  }
  double seconds = Now() - started;

  /* Linux gives ru_maxrss in kilobytes. */
  double cpu_seconds = SecondsOf(usage.ru_utime) + SecondsOf(usage.ru_stime);
  fprintf(result, "%.9f %.6f %ld %d\n", seconds, cpu_seconds, usage.ru_maxrss,
          ExitCodeOf(status));
  return fclose(result) == 0 ? 0 : kLauncherFailed;
}
