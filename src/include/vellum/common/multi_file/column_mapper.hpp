#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/multi_file/multi_file_column_definition.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <unordered_map>

namespace vellum {

class Expression;
class MultiFileColumnMapper;

//! Finds the columns of one level of a file (its top-level columns, or one column's children)
//! for the bound columns of the same level.
class ColumnMapper {
public:
	virtual ~ColumnMapper();

	//! A mapper of the same kind over another level of file columns.
	virtual unique_ptr<ColumnMapper> Create(const vector<MultiFileColumnDefinition> &local_columns) const = 0;
	//! The position of the matching file column, or invalid.
	virtual optional_idx Find(const MultiFileColumnDefinition &column) const = 0;
	//! The values of a bound column the file lacks: its constant default.
	virtual unique_ptr<Expression> GetDefaultExpression(const MultiFileColumnDefinition &column,
	                                                    bool is_root) const = 0;
	virtual idx_t MapCount() const = 0;
};

//! By name, ignoring ASCII case; a bound column with an identifier is looked up by the
//! identifier's text. Of two file columns with the same name only the first is found.
class NameMapper : public ColumnMapper {
public:
	NameMapper(const MultiFileColumnMapper &column_mapper, const vector<MultiFileColumnDefinition> &local_columns);

	unique_ptr<ColumnMapper> Create(const vector<MultiFileColumnDefinition> &local_columns) const override;
	optional_idx Find(const MultiFileColumnDefinition &column) const override;
	//! The constant default; at the top level without one the not-found error, below it a NULL.
	unique_ptr<Expression> GetDefaultExpression(const MultiFileColumnDefinition &column,
	                                            bool is_root) const override;
	idx_t MapCount() const override {
		return name_map.size();
	}

private:
	const MultiFileColumnMapper &column_mapper;
	case_insensitive_map_t<idx_t> name_map;
};

//! By 32-bit integer field identifier. File columns are entered up to the first one without
//! an identifier.
class FieldIdMapper : public ColumnMapper {
public:
	explicit FieldIdMapper(const vector<MultiFileColumnDefinition> &local_columns);

	unique_ptr<ColumnMapper> Create(const vector<MultiFileColumnDefinition> &local_columns) const override;
	optional_idx Find(const MultiFileColumnDefinition &column) const override;
	//! The constant default; InternalException without one.
	unique_ptr<Expression> GetDefaultExpression(const MultiFileColumnDefinition &column,
	                                            bool is_root) const override;
	idx_t MapCount() const override {
		return field_id_map.size();
	}

	//! The bound constant of a column's default expression; NotImplementedException when the
	//! default is not a constant.
	static unique_ptr<Expression> GetDefault(const MultiFileColumnDefinition &column);

private:
	std::unordered_map<int32_t, idx_t> field_id_map;
};

} // namespace vellum
