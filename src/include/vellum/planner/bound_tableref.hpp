#pragma once

#include "vellum/common/enums/tableref_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"

namespace vellum {

//! A bound FROM-clause item waiting to be planned: its kind and the sample clause that moved
//! over from the parsed reference.
//!
//! So far the part every kind shares; the kinds come with table-reference binding.
class BoundTableRef {
public:
	explicit BoundTableRef(TableReferenceType type) : type(type) {}
	virtual ~BoundTableRef() = default;

	TableReferenceType type;
	unique_ptr<SampleOptions> sample;

public:
	//! InternalException "Failed to cast bound table ref to type - table ref type mismatch"
	//! when the reference is not of the class.
	template <class TARGET>
	TARGET &Cast() {
		if (type != TARGET::TYPE) {
			throw InternalException("Failed to cast bound table ref to type - table ref type mismatch");
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (type != TARGET::TYPE) {
			throw InternalException("Failed to cast bound table ref to type - table ref type mismatch");
		}
		return static_cast<const TARGET &>(*this);
	}
};

} // namespace vellum
