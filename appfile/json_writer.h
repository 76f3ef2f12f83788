// Writes records into JSON objects; the writing half of the layouts in
// definition_json.cpp.
#pragma once

#include "appfile/json_path.h"
#include "model/value_ranges.h"
#include "model/choice_names.h"
#include "model/file_names.h"
#include "model/fixed_text.h"
#include "model/startup.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>

namespace formwick {

// Writes each field into the object `cur_` points at, keyed by its field name; the private
// JsonPath base supplies the place names (`at`, `index`) used in refusals. The constructor
// replaces whatever `root` held with an empty object, and `nested` repoints `cur_` into child
// objects while their fields are written.
class JsonOut : JsonPath {
public:
    using Json = nlohmann::ordered_json;
    explicit JsonOut(Json& root) : cur_(&root) { root = Json::object(); }

    // The range is not checked when writing; every integer is widened to long long.
    template <class T> void integer(std::string_view key, const T& v, ValueRange) { put(key, static_cast<long long>(v)); }
    // Any non-zero value writes true.
    template <class T> void flag(std::string_view key, const T& v) { put(key, v != 0); }
    template <std::size_t N> void utf8(std::string_view key, const Text<N>& t) { put(key, checked_utf8(key, text_bytes(t))); }
    // Conversion goes through the machine's current ANSI code page, so the same bytes can give
    // different UTF-8 on another machine.
    template <std::size_t N> void ansi(std::string_view key, const Text<N>& t) { put(key, ansi_to_utf8(text_bytes(t))); }
    void file_name(std::string_view key, const FileName& name);
    // A coded choice by its name; a code without a name stays a number.
    template <class T> void choice(std::string_view key, const T& v, const ChoiceNames& names) {
        // The code is looked up as an int; when no name comes back, e.g. for code 7 with no entry,
        // the number 7 is written.
        std::string_view name = names.name(static_cast<int>(v));
        if (name.empty())
            put(key, static_cast<long long>(v));
        else
            put(key, std::string(name));
    }
    template <class R> void file_names(const R& r) {
        file_name("fileName", r.fileName);
        file_name("indexName", r.indexName);
    }
    template <class D> void record_length_default(const D&) {}
    template <std::size_t N> void picture(std::string_view key, const std::array<std::uint8_t, N>& p) {
        Json j;
        // The array size N is the room the picture has, so sizes that need more bytes than N are
        // refused at this key's place.
        picture_json(at(key), p.data(), N, j);
        put(key, std::move(j));
    }
    template <std::size_t M> void pictures(std::string_view key, const std::array<std::array<std::uint8_t, kMenuImageSize>, M>& ps) {
        Json list = Json::array();
        for (std::size_t i = 0; i < M; ++i) {
            Json j;
            // Every entry is checked against kMenuImageSize bytes and refused under its own
            // indexed place.
            picture_json(index(key, i), ps[i].data(), kMenuImageSize, j);
            list.push_back(std::move(j));
        }
        put(key, std::move(list));
    }
    void custom_font(const CParamStartup& s);
    template <class R, class Fn> void object(std::string_view key, const R& r, Fn fn) {
        Json obj = Json::object();
        // Fields written by `fn` land in `obj`, which is put under `key` only after `fn` returns.
        nested(at(key), obj, [&] { fn(*this, r); });
        put(key, std::move(obj));
    }
    template <class R, std::size_t M, class Fn> void objects(std::string_view key, const std::array<R, M>& rs, Fn fn) {
        Json list = Json::array();
        for (std::size_t i = 0; i < M; ++i) {
            Json obj = Json::object();
            // Each array entry gets a fresh object and its own indexed place.
            nested(index(key, i), obj, [&] { fn(*this, rs[i]); });
            list.push_back(std::move(obj));
        }
        put(key, std::move(list));
    }
    // An array of UTF-8 texts; `text` picks the text out of an entry.
    template <class R, std::size_t M, class Pick> void utf8_list(std::string_view key, const std::array<R, M>& rs, Pick text) {
        Json list = Json::array();
        // Each text is checked for UTF-8 under its indexed place, so a refusal names the entry.
        for (std::size_t i = 0; i < M; ++i) list.push_back(checked_utf8(index(key, i), text_bytes(text(rs[i]))));
        put(key, std::move(list));
    }
    // These three write and check nothing on this side.
    template <class L> void language_used_default(const L&) {}
    template <class L> void language_kept(const L&) {}
    template <std::size_t N> void require_text(std::string_view, const Text<N>&) {}

private:
    // Writing a key again replaces its earlier value in place; a new key goes at the end, as
    // ordered_json keeps insertion order.
    template <class V> void put(std::string_view key, V&& v) { (*cur_)[std::string(key)] = std::forward<V>(v); }
    template <class Fn> void nested(std::string where, Json& obj, Fn fn) {
        Enter e(*this, std::move(where));
        // The current object is saved and restored around `fn`, so nested objects can go to any
        // depth.
        Json* saved = cur_;
        cur_ = &obj;
        fn();
        cur_ = saved;
    }
    std::string checked_utf8(std::string_view key, std::string_view bytes) const {
        // `at(key)` turns the key into the place named in a refusal.
        return checked_utf8(at(key), bytes);
    }
    std::string checked_utf8(const std::string& where, std::string_view bytes) const;
    static std::string ansi_to_utf8(std::string_view bytes);
    void picture_json(const std::string& where, const std::uint8_t* p, std::size_t size, Json& out) const;

    // Points at the root or at the object `nested` is filling.
    Json* cur_;
};

} // namespace formwick
