#pragma once

// tavlin-serve's whole run, in code that needs no C library:
//   1. its own path: the running file as the system names it (never the first argument),
//      links resolved; the bundle's contents folder lies two folders above it;
//   2. the bundle's Node (Resources/node, an executable file) and service script
//      (Resources/core/dist/cli.js) must be there, or nothing else happens;
//   3. the service home: the one a Resources/qa-home file names, else a non-empty
//      TAVLIN_HOME as it stands, else the user's home folder ($HOME, which must be absolute,
//      else the password database) followed by "/.tavlin";
//   4. the home and every missing folder above it are made with mode 0700; an existing home
//      of another user's, or one its group or every user may write to, is refused;
//   5. the home's serve.log (created with mode 0600) becomes standard output and error, when
//      it is a regular file of this user's that is no symbolic link;
//   6. Node replaces this process on the script with the argument "serve", TAVLIN_HOME set
//      to the home, Node's and OpenSSL's code-loading variables and entries that are no
//      NAME=value pair taken out, and no descriptor but the three streams left open.
namespace TavlinServe {

// Runs the steps above for a process started with `environment`. Returns only when Node was
// not started, with the exit status, having written why to standard error.
int launchService(char* const* environment);

} // namespace TavlinServe
