// The id of a message that is cut or broken: what the error answer is sent
// to.
#include "request_id.h"

#include <gtest/gtest.h>

namespace zel::lsp {
namespace {

TEST(RequestIdTest, TheOutermostIdMetBeforeTheFaultIsTheRequests) {
    using Json = nlohmann::json;
    struct Case {
        const char *body;
        Json id;
    };
    const Case cases[] = {
        {R"({"id":7,"method":"x"})", 7},
        {R"({"jsonrpc":"2.0","id":"a b","meth)", "a b"},
        {R"({"id":12,"params":{"text":"cut here)", 12},
        {R"({"id":3} trailing)", 3},
        {R"({"jsonrpc":"2.0","id)", nullptr},       // cut before its value
        {R"({"params":{"id":5},"method":)", nullptr}, // not the message's own
        {R"({"id":[1],"x":)", nullptr},              // no id a request may have
        {R"({"id":1.5,"x":)", nullptr},
        {R"([{"id":4}, oops)", nullptr},
        {"", nullptr},
    };
    for (const Case &each : cases) {
        EXPECT_EQ(RequestIdOf(each.body), each.id) << each.body;
    }
}

} // namespace
} // namespace zel::lsp
