// Value objects: text, integer, boolean and float wrapped as engine objects so
// they can live in arrays, dictionaries and notification payloads.
#pragma once

#include <cstdarg>
#include <string>

#include "engine/base/Ref.h"

namespace eng {

class String : public Ref {
public:
    static String* create(const std::string& text = std::string());
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    bool init(const std::string& text) {
        text_ = text;
        return true;
    }

    const std::string& getString() const { return text_; }
    const char* getCString() const { return text_.c_str(); }
    size_t length() const { return text_.size(); }
    // Leading decimal number of the text, 0 when there is none (as atoi).
    int intValue() const;
    // True for a text starting with 1-9, 't', 'T', 'y' or 'Y'.
    bool boolValue() const;
    bool isEqualToString(const std::string& text) const { return text_ == text; }

    bool isEqual(const Ref* other) const override;
    Ref* copy() const override;

private:
    std::string text_;
};

class Integer : public Ref {
public:
    static Integer* create(int value);
    // The process-wide object of `value` for kSharedMin..kSharedMax (empty,
    // blank, flags and palette ids), made on first use and kept for the run;
    // null for any other value. Value objects are never changed after init,
    // so one object can stand for a value in every place that holds it.
    static constexpr int kSharedMin = -1;
    static constexpr int kSharedMax = 1023;
    static Integer* shared(int value);
    bool init(int value) {
        value_ = value;
        return true;
    }
    int getValue() const { return value_; }
    bool isEqual(const Ref* other) const override;
    Ref* copy() const override;

private:
    int value_ = 0;
};

class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool init(bool value) {
        value_ = value;
        return true;
    }
    bool getValue() const { return value_; }
    bool isEqual(const Ref* other) const override;
    Ref* copy() const override;

private:
    bool value_ = false;
};

class Float : public Ref {
public:
    static Float* create(float value);
    bool init(float value) {
        value_ = value;
        return true;
    }
    float getValue() const { return value_; }
    bool isEqual(const Ref* other) const override;
    Ref* copy() const override;

private:
    float value_ = 0;
};

// printf-style formatting into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same with the arguments in a va_list, which the caller still ends.
std::string formatStringV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace eng
