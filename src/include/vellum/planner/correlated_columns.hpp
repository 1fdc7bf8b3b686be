#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/column_binding.hpp"

#include <string>

namespace vellum {

//! One column of an enclosing query that a subquery refers to: its binding there, its type,
//! its name and how many expression-binder levels out it was found (1 for the nearest).
//! Two infos are the same column when their bindings are equal.
struct CorrelatedColumnInfo {
	CorrelatedColumnInfo(ColumnBinding binding, LogicalType type, std::string name, idx_t depth)
	    : binding(binding), type(std::move(type)), name(std::move(name)), depth(depth) {}

	ColumnBinding binding;
	LogicalType type;
	std::string name;
	idx_t depth;

	bool operator==(const CorrelatedColumnInfo &rhs) const { return binding == rhs.binding; }
};

//! The correlated columns a binder collected, most recently added first. `delim_position`
//! starts at 2^63 and rises with every insertion at the front, so that once decorrelation puts
//! its "delim_index" column at the front and sets it to 0 it keeps pointing at that column.
class CorrelatedColumns {
public:
	static constexpr const idx_t INITIAL_DELIM_POSITION = idx_t(1) << 63;

	CorrelatedColumns() : delim_position(INITIAL_DELIM_POSITION) {}

	vector<CorrelatedColumnInfo> columns;
	idx_t delim_position;

public:
	//! Inserts at the front and raises `delim_position`.
	void AddColumn(CorrelatedColumnInfo info);
	//! Whether an info with the same binding is present.
	bool Contains(const ColumnBinding &binding) const;

	idx_t size() const { return columns.size(); }
	bool empty() const { return columns.empty(); }
	vector<CorrelatedColumnInfo>::iterator begin() { return columns.begin(); }
	vector<CorrelatedColumnInfo>::iterator end() { return columns.end(); }
	vector<CorrelatedColumnInfo>::const_iterator begin() const { return columns.begin(); }
	vector<CorrelatedColumnInfo>::const_iterator end() const { return columns.end(); }
	CorrelatedColumnInfo &operator[](idx_t index) { return columns[index]; }
	const CorrelatedColumnInfo &operator[](idx_t index) const { return columns[index]; }
};

} // namespace vellum
