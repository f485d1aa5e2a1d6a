#include "request_id.h"

#include <cstdint>
#include <string>

namespace zel::lsp {

namespace {

using Json = nlohmann::json;

// Follows the message's events up to the first fault and keeps the value
// of the key "id" of the outermost object.
class IdFinder {
public:
    Json id;

    bool null() { return Value(Json()); }
    bool boolean(bool value) { return Value(Json(value)); }
    bool number_integer(std::int64_t value) { return Value(Json(value)); }
    bool number_unsigned(std::uint64_t value) { return Value(Json(value)); }
    bool number_float(double value, const std::string &) { return Value(Json(value)); }
    bool string(std::string &value) { return Value(Json(value)); }
    bool binary(Json::binary_t &) { return Value(Json()); }
    bool start_object(std::size_t) { return Open(); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(); }
    bool end_array() { return Close(); }
    bool key(std::string &name) {
        atId_ = depth_ == 1 && name == "id";
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

private:
    bool Value(Json value) {
        if (atId_ && (value.is_number_integer() || value.is_string())) {
            id = std::move(value);
        }
        atId_ = false;
        return true;
    }
    bool Open() {
        atId_ = false; // an object or array as id is no id
        ++depth_;
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }

    int depth_ = 0;
    bool atId_ = false;
};

} // namespace

Json RequestIdOf(std::string_view body) {
    IdFinder finder;
    Json::sax_parse(body.begin(), body.end(), &finder, Json::input_format_t::json, false);
    return finder.id;
}

} // namespace zel::lsp
