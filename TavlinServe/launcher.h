#pragma once

// tavlin-serve's whole run, in code that needs no C library:
//   1. its own path: the first argument when absolute, else the running file, links resolved;
//      the bundle's contents folder lies two folders above it;
//   2. the bundle's Node (Resources/node, an executable file) and service script
//      (Resources/core/dist/cli.js) must be there, or nothing else happens;
//   3. the service home: the one a Resources/qa-home file names, else a non-empty
//      TAVLIN_HOME as it stands, else the user's home folder ($HOME, else the password
//      database) followed by "/.tavlin";
//   4. the home and every missing folder above it are made with mode 0700;
//   5. the home's serve.log (created with mode 0600) becomes standard output and error, when
//      it is a regular file of this user's that is no symbolic link;
//   6. Node replaces this process on the script with the argument "serve", TAVLIN_HOME set
//      to the home and Node's and OpenSSL's code-loading variables taken out.
namespace TavlinServe {

// Runs the steps above for a process started with `firstArgument` (may be nullptr) and
// `environment`. Returns only when Node was not started, with the exit status, having
// written why to standard error.
int launchService(const char* firstArgument, char* const* environment);

} // namespace TavlinServe
