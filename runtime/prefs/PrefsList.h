#pragma once
// A list in the preference store: the elements' texts joined by a separator
// character. Elements become text as decimal numbers (integers, floats), the
// text itself (texts), or fmt's form of the type; the owner's converter reads
// them back. Pieces left empty by the separator are dropped when reading.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/prefs/PlayerPrefs.h"
#include "runtime/prefs/PrefsValue.h"

namespace lm {

template <typename T>
class PrefsList : public PrefsValue<std::vector<T>> {
    using Base = PrefsValue<std::vector<T>>;

public:
    using Converter = std::function<T(const std::string&)>;

    PrefsList(std::string key, Converter converter, char separator, std::vector<T> defaultValue = {})
        : Base(std::move(key), std::move(defaultValue)), _separator(separator), _converter(std::move(converter)) {}

    void Save() override {
        std::string text;
        bool first = true;
        for (const T& item : this->Value()) {
            if (!first) text += _separator;
            first = false;
            if constexpr (std::is_convertible_v<const T&, std::string>)
                text += item;
            else
                text += fmt::format("{}", item);
        }
        engine::PlayerPrefs::SetString(this->_key, text);
    }

    std::vector<T> Load(const std::vector<T>& defaultValue) override {
        if (!engine::PlayerPrefs::HasKey(this->_key)) return defaultValue;
        const std::string text = engine::PlayerPrefs::GetString(this->_key);
        if (text.empty()) return defaultValue;
        std::vector<T> out;
        if (text.find(_separator) == std::string::npos) {
            out.push_back(_converter(text));
            return out;
        }
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find(_separator, start);
            if (end == std::string::npos) end = text.size();
            if (end > start) out.push_back(_converter(text.substr(start, end - start)));
            start = end + 1;
        }
        return out;
    }

    void ForceSave() { Save(); }

private:
    char _separator;
    Converter _converter;
};

}  // namespace lm
