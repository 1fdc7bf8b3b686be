#pragma once

namespace vellum {

//! A parser extension that an extension registers in the database configuration: its parse
//! and plan callbacks and its own data.
//!
//! Least form: the configuration only holds the list; the parser driver adds the callbacks.
struct ParserExtension {};

} // namespace vellum
