/*
 * Runs ServiceEnvironment and variable over made-up environments and compares the resulting
 * entries, order included. A helper turns a list of strings into the null-terminated pointer array
 * the class takes and copies the outcome back into strings. One test goes through the editing
 * rules case by case, one uses an environment too large for the inline array, and one covers
 * lookup by name.
 */
#include "TavlinServe/environment_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the list by value, so the pointers handed to the class stay good for the whole call.
std::vector<std::string> edited(std::vector<std::string> given, std::string_view home) {
    std::vector<char*> pointers;
    for (std::string& entry : given) {
        pointers.push_back(entry.data());
    }
    pointers.push_back(nullptr);
    const TavlinServe::ServiceEnvironment environment(pointers.data(), home);
    std::vector<std::string> result;
    // The entries are copied out because the array and the TAVLIN_HOME text go away with the
    // object. A null array gives an empty list, which matches no expected one.
    for (char* const* entry = environment.entries(); entry && *entry; ++entry) {
        result.emplace_back(*entry);
    }
    return result;
}

TEST(ServiceEnvironment, SetsTheHomeAndTakesOutCodeLoadingVariables) {
    using List = std::vector<std::string>;
    struct Case {
        const char* name;
        List given;
        List expected;
    };
    const Case cases[] = {
        {"home appended", {"A=1", "PATH=/bin"}, {"A=1", "PATH=/bin", "TAVLIN_HOME=/h"}},
        {"home replaced in place, later copies dropped",
         {"TAVLIN_HOME=/old", "A=1", "TAVLIN_HOME=/older"},
         {"TAVLIN_HOME=/h", "A=1"}},
        {"every copy of a removed variable, any value",
         {"NODE_OPTIONS=--require x", "A=1", "NODE_OPTIONS=", "OPENSSL_CONF=/c", "NODE_PATH=/p",
          "NODE_REPL_EXTERNAL_MODULE=/m", "NODE_LOADER=/l", "NODE_PRESERVE_SYMLINKS=1",
          "NODE_PRESERVE_SYMLINKS_MAIN=1", "OPENSSL_MODULES=/m", "OPENSSL_ENGINES=/e"},
         {"A=1", "TAVLIN_HOME=/h"}},
        {"names are matched whole, loader variables passed on",
         {"NODE_OPTIONS_X=1", "XNODE_PATH=2", "LD_PRELOAD=/l.so", "TAVLIN_HOMES=3"},
         {"NODE_OPTIONS_X=1", "XNODE_PATH=2", "LD_PRELOAD=/l.so", "TAVLIN_HOMES=3",
          "TAVLIN_HOME=/h"}},
        // The key helper takes a name from such entries too ("NODE_OPTIONS", "=NODE_PATH=x")
        // and would refuse the service for them.
        {"entries without a name or without = dropped",
         {"NODE_OPTIONS", "A=1", "junk", "=NODE_PATH=/p", "==", "=", "B==2", "TAVLIN_HOME"},
         {"A=1", "B==2", "TAVLIN_HOME=/h"}},
        {"empty environment", {}, {"TAVLIN_HOME=/h"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edited(c.given, "/h"), c.expected) << c.name;
    }
}

TEST(ServiceEnvironment, HoldsEnvironmentsOfAnySize) {
    std::vector<std::string> given;
    for (int i = 0; i < 5000; ++i) {
        given.push_back("V" + std::to_string(i) + "=" + std::to_string(i));
    }
    // With this entry there are 5001, and 5003 slots are needed against 128 inline, so the entries
    // go into mapped memory.
    given.push_back("NODE_PATH=/p");
    std::vector<std::string> expected(given.begin(), given.end() - 1);
    const std::string longHome(10000, 'h');
    expected.push_back("TAVLIN_HOME=" + longHome);
    EXPECT_EQ(edited(given, longHome), expected);
}

TEST(ServiceEnvironment, VariableIsTheFirstEntrysValue) {
    std::string a = "HOME=/first", b = "HOME=/second", c = "HOMEX=/no";
    char* entries[] = {c.data(), a.data(), b.data(), nullptr};
    EXPECT_STREQ(TavlinServe::variable(entries, "HOME"), "/first");
    // A prefix must not match: after "HOM" the entry has "E" where "=" is required.
    EXPECT_EQ(TavlinServe::variable(entries, "HOM"), nullptr);
    EXPECT_EQ(TavlinServe::variable(nullptr, "HOME"), nullptr);
}

} // namespace
