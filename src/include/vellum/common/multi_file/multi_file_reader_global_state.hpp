#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

//! The per-scan state a derived multi-file reader may keep; the base reader makes none.
//! `extra_columns` lists the types of columns such a reader scans for its own use, beyond
//! those the query asks for.
struct MultiFileReaderGlobalState {
	MultiFileReaderGlobalState() = default;
	explicit MultiFileReaderGlobalState(vector<LogicalType> extra_columns) : extra_columns(std::move(extra_columns)) {}
	virtual ~MultiFileReaderGlobalState();

	vector<LogicalType> extra_columns;

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

} // namespace vellum
