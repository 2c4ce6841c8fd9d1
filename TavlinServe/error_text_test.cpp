/*
 * Compares each table text with strerror, so a wording that differs from the system's shows up
 * here, and checks that numbers outside the table give an empty text.
 */
#include "TavlinServe/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(ErrorText, IsTheSystemsTextForWhatStartingAProgramEndsIn) {
    for (int error : {EPERM, ENOENT, EIO, E2BIG, ENOEXEC, ENOMEM, EACCES, EFAULT, ENOTDIR, EISDIR,
                      EINVAL, ENFILE, EMFILE, ETXTBSY, ENAMETOOLONG, ELOOP, ELIBBAD, EAGAIN}) {
        EXPECT_EQ(TavlinServe::errorText(error), std::strerror(error)) << error;
    }
    EXPECT_EQ(TavlinServe::errorText(EDOM), "");
    EXPECT_EQ(TavlinServe::errorText(0), "");
}

} // namespace
