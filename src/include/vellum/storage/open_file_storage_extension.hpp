#pragma once

#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class StorageExtension;

//! The storage extension that the configuration registers under "__open_file__": it attaches a
//! data file (Parquet, CSV, JSON) as an in-memory database with views over the file.
//!
//! Least form: both hooks are set and raise NotImplementedException until the file readers
//! exist.
struct OpenFileStorageExtension {
	static unique_ptr<StorageExtension> Create();
};

} // namespace vellum
