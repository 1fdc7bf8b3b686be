#pragma once

#include "vellum/common/enums/str_time_specifier.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;
class Vector;

//! A strftime/strptime format text parsed into its conversion specifiers and the literal texts
//! around them: literal i stands before specifier i and the last literal after the last
//! specifier. Parsed once (when a function is bound or reader options are set), read-only
//! afterwards and shared by every thread that formats or parses with it; copies are
//! independent values.
class StrTimeFormat {
public:
	virtual ~StrTimeFormat() = default;

	//! Parses the text into the format (meant for a freshly constructed one) and returns the
	//! error text, empty on success. On an error the specifiers and literals added before it
	//! stay. The subclass of the format decides what is recorded per specifier.
	static std::string ParseFormatSpecifier(const std::string &format_string, StrTimeFormat &format);

	//! True when no format text was ever set.
	bool Empty() const { return format_specifier.empty(); }

	//! The whole format text as written: used in error messages and as the serialized form.
	std::string format_specifier;
	vector<StrTimeSpecifier> specifiers;
	vector<std::string> literals;
	//! The length of all literals plus, in a StrfTimeFormat, the fixed widths of the
	//! specifiers that have one.
	idx_t constant_size = 0;
	//! StrpTimeFormat only: per specifier, the most digits that parsing reads (-1: not a number).
	vector<int32_t> numeric_width;

protected:
	void AddLiteral(std::string literal);
	virtual void AddFormatSpecifier(std::string preceding_literal, StrTimeSpecifier specifier);
};

//! The formatting side: turns dates and timestamps into text in two passes, the exact length
//! first and then the bytes, so that each output is allocated once at its final size.
//!
//! Date parts (`parts`): year, month, day, hour, minute, second, sub-second part and UTC offset
//! in seconds. The sub-second part is nanoseconds for FormatStringNS and GetLength and
//! microseconds for FormatString with parts. A time-zone name is a NUL-terminated text or null.
class StrfTimeFormat : public StrTimeFormat {
public:
	//! The exact output length for these parts.
	idx_t GetLength(date_t date, int32_t parts[], const char *tz_name) const;
	//! The exact output length of a date and a time of day (microseconds).
	idx_t GetLength(date_t date, dtime_t time, int32_t utc_offset, const char *tz_name) const;
	//! The length of one variable-width specifier. Throws InternalException for a specifier
	//! that has a fixed width.
	static idx_t GetSpecifierLength(StrTimeSpecifier specifier, date_t date, int32_t parts[], const char *tz_name);

	//! Writes exactly GetLength(date, parts, tz_name) bytes; parts[6] holds nanoseconds.
	void FormatStringNS(date_t date, int32_t parts[], const char *tz_name, char *target) const;
	//! The same with parts[6] holding microseconds; the parts are restored before returning.
	void FormatString(date_t date, int32_t parts[], const char *tz_name, char *target) const;
	//! A date and a time of day, UTC offset 0, no time-zone name.
	void FormatString(date_t date, dtime_t time, char *target) const;

	//! Format the rows of a DATE, TIMESTAMP or TIMESTAMP_NS vector into a VARCHAR vector, in
	//! the shape of the unary executor: constant in, constant out; NULL rows stay NULL.
	//! Infinite values give "infinity" and "-infinity" whatever the format.
	void ConvertDateVector(Vector &input, Vector &result, idx_t count) const;
	void ConvertTimestampVector(Vector &input, Vector &result, idx_t count) const;
	void ConvertTimestampNSVector(Vector &input, Vector &result, idx_t count) const;
	//! One value, allocated in the string heap of the result vector.
	string_t ConvertTimestampValue(const timestamp_t &value, Vector &result) const;
	string_t ConvertTimestampValue(const timestamp_ns_t &value, Vector &result) const;

	//! Formats one timestamp with a format text. Throws InvalidInputException "Failed to parse
	//! format specifier %s: %s" for a text that does not parse.
	static std::string Format(timestamp_t timestamp, const std::string &format_text);

	//! Whether formatting writes the specifier from the date value itself.
	static bool IsDateSpecifier(StrTimeSpecifier specifier);

	char *WriteDateSpecifier(StrTimeSpecifier specifier, date_t date, char *target) const;
	char *WriteStandardSpecifier(StrTimeSpecifier specifier, int32_t parts[], const char *tz_name,
	                             size_t tz_name_length, char *target) const;

	// Writing primitives; each returns the position after what it wrote.
	char *WriteString(char *target, const string_t &text) const;
	//! One digit for 0 to 9, else two.
	char *Write2(char *target, uint8_t value) const;
	//! Requires: value is at most 99.
	char *WritePadded2(char *target, uint32_t value) const;
	//! Requires: value is at most 999.
	char *WritePadded3(char *target, uint32_t value) const;
	//! Exactly width digits, zero-padded; higher digits are dropped.
	char *WritePadded(char *target, uint32_t value, size_t width) const;

	//! The specifiers, in text order and with repetitions, whose width depends on the value.
	vector<StrTimeSpecifier> var_length_specifiers;
	//! Per specifier, IsDateSpecifier of it.
	vector<bool> is_date_specifier;

protected:
	void AddFormatSpecifier(std::string preceding_literal, StrTimeSpecifier specifier) override;
};

//! The parsing side: reads text against the format into date and time parts. Parsing keeps
//! its state in locals and writes only to the caller's ParseResult, so one format serves any
//! number of threads at once, each with its own result.
class StrpTimeFormat : public StrTimeFormat {
public:
	//! What one parse found: the parts, the time-zone name, or the reason and position of a
	//! failure. Positions count from the first character that is not leading whitespace.
	struct ParseResult {
		//! year, month, day, hour, minute, second, nanoseconds, UTC offset in seconds.
		int32_t data[8];
		//! The name read by "%Z"; left as it was when the format has none.
		std::string tz;
		std::string error_message;
		optional_idx error_position;
		//! The text was "infinity", "-infinity" or "epoch".
		bool is_special = false;
		date_t special;

		//! Throws ConversionException "Date out of range: %d-%d-%d" for a day the month does
		//! not have.
		date_t ToDate();
		bool TryToDate(date_t &result);
		//! The nanoseconds rounded half up to microseconds.
		int64_t GetMicros() const;
		//! The time of day shifted to UTC by the offset; not normalised into one day, so it
		//! may lie outside 0 to 24 hours. Only meant to be added to a date.
		dtime_t ToTime();
		//! The same in nanoseconds.
		int64_t ToTimeNS();
		//! False when the text carried a UTC offset other than 0.
		bool TryToTime(dtime_t &result);
		//! Throws ConversionException when the date or the timestamp is out of range.
		timestamp_t ToTimestamp();
		bool TryToTimestamp(timestamp_t &result);
		timestamp_ns_t ToTimestampNS();
		bool TryToTimestampNS(timestamp_ns_t &result);
		//! The full error message of a failed parse of input with the format text.
		std::string FormatError(string_t input, const std::string &format_specifier);
	};

public:
	//! An empty format.
	StrpTimeFormat();
	//! Parses the text when it is not empty; an error is ignored and what was parsed stays.
	explicit StrpTimeFormat(const std::string &format_string);

	//! True when the whole text matched. With strict, a year of one digit fails without a
	//! message (format detection uses it).
	bool Parse(const char *data, size_t size, ParseResult &result, bool strict = false) const;
	bool Parse(string_t text, ParseResult &result, bool strict = false) const;

	// One-step parse and conversion; false when the text does not parse or convert.
	bool TryParseDate(const char *data, size_t size, date_t &result) const;
	bool TryParseTimestamp(const char *data, size_t size, timestamp_t &result) const;
	bool TryParseTimestampNS(const char *data, size_t size, timestamp_ns_t &result) const;
	//! These also fill error_message when the text does not parse (not when it does not
	//! convert).
	bool TryParseDate(string_t text, date_t &result, std::string &error_message) const;
	bool TryParseTime(string_t text, dtime_t &result, std::string &error_message) const;
	bool TryParseTimestamp(string_t text, timestamp_t &result, std::string &error_message) const;
	bool TryParseTimestampNS(string_t text, timestamp_ns_t &result, std::string &error_message) const;

	//! Parses one text with a format text. Throws InvalidInputException for a format text that
	//! does not parse and "Failed to parse string \"%s\" with format specifier \"%s\"" for a
	//! text that does not match it.
	static ParseResult Parse(const std::string &format_text, const std::string &text);
	//! The same, returning whether the text matched; a bad format text still throws.
	static bool TryParse(const std::string &format_text, const std::string &text, ParseResult &result);

	//! The index of the first entry that matches at pos, ignoring case, with pos moved past it;
	//! -1 (pos unchanged) when none does.
	static int32_t TryParseCollection(const char *data, idx_t &pos, idx_t size, const string_t *collection,
	                                  idx_t count);
	//! The input and a caret under the failing character on the next line; empty without a
	//! position.
	static std::string FormatStrpTimeError(const std::string &input, optional_idx position);

	//! The digits that parsing reads for the specifier; -1 for the non-numeric ones.
	static int32_t NumericSpecifierWidth(StrTimeSpecifier specifier);

	//! A format is stored as its text (property 100 "format_specifier") and parsed again when
	//! read.
	void Serialize(Serializer &serializer) const;
	static StrpTimeFormat Deserialize(Deserializer &deserializer);

protected:
	void AddFormatSpecifier(std::string preceding_literal, StrTimeSpecifier specifier) override;
};

} // namespace vellum
