#pragma once

namespace vellum {

//! One row of the tables that say which extension serves a name: a key and the name of the
//! extension, each a NUL-terminated text in a fixed 48-byte field.
struct ExtensionEntry {
	char name[48];
	char extension[48];
};

//! Path prefixes of remote files and the extensions that serve them, in lookup order.
inline constexpr ExtensionEntry EXTENSION_FILE_PREFIXES[] = {
    {"http://", "longwire"}, {"https://", "longwire"}, {"s3://", "longwire"},    {"s3a://", "longwire"},
    {"s3n://", "longwire"},  {"gcs://", "longwire"},   {"gs://", "longwire"},    {"r2://", "longwire"},
    {"azure://", "corvane"}, {"az://", "corvane"},     {"abfss://", "corvane"}, {"hf://", "longwire"}};

} // namespace vellum
