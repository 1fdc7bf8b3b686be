#pragma once

#include "vellum/common/enum_util.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class BaseStatistics;
class Deserializer;
class Expression;
class Serializer;

//! The kind of a table filter. Persisted by value: never renumber.
enum class TableFilterType : uint8_t {
	CONSTANT_COMPARISON = 0,
	IS_NULL = 1,
	IS_NOT_NULL = 2,
	CONJUNCTION_OR = 3,
	CONJUNCTION_AND = 4,
	STRUCT_EXTRACT = 5,
	OPTIONAL_FILTER = 6,
	IN_FILTER = 7,
	DYNAMIC_FILTER = 8,
	EXPRESSION_FILTER = 9
};

//! What statistics say about a filter over the data they describe.
enum class FilterPropagateResult : uint8_t {
	//! Rows may pass and rows may fail: evaluate row by row.
	NO_PRUNING_POSSIBLE = 0,
	FILTER_ALWAYS_TRUE = 1,
	//! No row passes: the data can be skipped.
	FILTER_ALWAYS_FALSE = 2,
	FILTER_TRUE_OR_NULL = 3,
	FILTER_FALSE_OR_NULL = 4
};

template <>
const char *EnumUtil::ToChars<TableFilterType>(TableFilterType value);
template <>
TableFilterType EnumUtil::FromString<TableFilterType>(const char *value);
template <>
const char *EnumUtil::ToChars<FilterPropagateResult>(FilterPropagateResult value);
template <>
FilterPropagateResult EnumUtil::FromString<FilterPropagateResult>(const char *value);

//! A predicate on one column in the form table scans and file readers accept: tested against
//! statistics to skip data, evaluated row by row with a per-scan TableFilterState, turned back
//! into a bound expression, printed in plans. A filter tree is not changed once built (except
//! the shared data of a dynamic filter), so many scan threads may read it at once.
class TableFilter {
public:
	explicit TableFilter(TableFilterType filter_type) : filter_type(filter_type) {}
	virtual ~TableFilter() = default;

	const TableFilterType filter_type;

public:
	//! Whether data with these statistics can be skipped, passes whole, or must be filtered.
	virtual FilterPropagateResult CheckStatistics(BaseStatistics &stats) const = 0;
	//! The filter's text for the named column.
	virtual std::string ToString(const std::string &column_name) const = 0;
	virtual unique_ptr<TableFilter> Copy() const = 0;
	//! Same filter type; subclasses also compare their content.
	virtual bool Equals(const TableFilter &other) const;
	//! A new bound expression of the filter applied to `column`; every use of the column is a
	//! fresh copy of it.
	virtual unique_ptr<Expression> ToExpression(const Expression &column) const = 0;

	//! Writes "filter_type"; subclasses add their fields from 200 on.
	virtual void Serialize(Serializer &serializer) const;
	//! SerializationException "Unsupported type for deserialization of TableFilter!" for an
	//! unknown type.
	static unique_ptr<TableFilter> Deserialize(Deserializer &deserializer);

	//! The text for the column name "c0".
	std::string DebugToString() const { return ToString("c0"); }

	//! InternalException "Failed to cast to type - table filter type mismatch" when the filter is
	//! not of the class.
	template <class TARGET>
	TARGET &Cast() {
		if (filter_type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (filter_type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<const TARGET &>(*this);
	}

private:
	[[noreturn]] static void ThrowCastMismatch();
};

} // namespace vellum
