#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/column_index.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/table_column.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/bind_result.hpp"
#include "vellum/planner/binding_alias.hpp"
#include "vellum/planner/column_binding.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class ColumnRefExpression;
class LambdaRefExpression;
class ParsedExpression;
class StandardEntry;

//! The kind of a binding.
enum class BindingType : uint32_t { GENERIC = 0, TABLE = 1, DUMMY = 2, ENTRY = 3 };

//! One named source of columns in a bind context (a subquery, CTE, VALUES list and the other
//! derived sources): its alias, its column names and types, and the table index of the operator
//! that produces the columns. It turns a column reference that names one of its columns into a
//! bound column reference.
class Binding {
public:
	//! BinderException "table \"%s\" has duplicate column name \"%s\"" when two names are equal
	//! without regard to case.
	Binding(BindingType binding_type, BindingAlias alias, vector<LogicalType> types, vector<std::string> names,
	        idx_t index);
	virtual ~Binding();

	BindingType binding_type;
	BindingAlias alias;
	idx_t index;
	vector<LogicalType> types;
	//! As the source declared them.
	vector<std::string> names;
	//! Column name (case-insensitive) to column index, or to virtual column id.
	case_insensitive_map_t<column_t> name_map;

public:
	const std::string &GetAlias() const;
	//! The alias text when given (the entry is then not recorded), else the entry's names.
	static BindingAlias GetAlias(const std::string &alias, const StandardEntry &entry);
	//! The same; InternalException when there is neither an alias nor an entry.
	static BindingAlias GetAlias(const std::string &alias, optional_ptr<StandardEntry> entry);

	bool TryGetBindingIndex(const std::string &column_name, column_t &column_index);
	bool HasMatchingBinding(const std::string &column_name);
	//! InternalException "Binding index for column \"%s\" not found" for a missing name.
	column_t GetBindingIndex(const std::string &column_name);

	//! The BINDER error for a column the binding does not have.
	virtual ErrorData ColumnNotFoundError(const std::string &column_name) const;
	//! The bound reference, or the column-not-found error.
	virtual BindResult Bind(ColumnRefExpression &colref, idx_t depth);
	virtual optional_ptr<StandardEntry> GetStandardEntry();

	//! InternalException "Failed to cast binding to type - binding type mismatch" when the
	//! binding is not of the class.
	template <class TARGET>
	TARGET &Cast() {
		if (binding_type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (binding_type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<const TARGET &>(*this);
	}

private:
	[[noreturn]] static void ThrowCastMismatch();
};

//! A catalog entry bound as a whole: a view.
class EntryBinding : public Binding {
public:
	static constexpr const BindingType TYPE = BindingType::ENTRY;

	EntryBinding(const std::string &alias, vector<LogicalType> types, vector<std::string> names, idx_t index,
	             StandardEntry &entry);

	StandardEntry &entry;

public:
	optional_ptr<StandardEntry> GetStandardEntry() override;
};

//! The columns of a table or table function scan. Binding a column for the first time adds it
//! to the scan's column list, so the scan reads exactly the columns the query uses.
class TableBinding : public Binding {
public:
	static constexpr const BindingType TYPE = BindingType::TABLE;

	//! BinderException for a virtual column id below VIRTUAL_COLUMN_START. A regular column of
	//! the same name hides a virtual one; the empty column is never reachable by name.
	TableBinding(const std::string &alias, vector<LogicalType> types, vector<std::string> names,
	             vector<ColumnIndex> &bound_column_ids, optional_ptr<StandardEntry> entry, idx_t index,
	             virtual_column_map_t virtual_columns);

	//! The scan's column list, owned by the scan operator.
	vector<ColumnIndex> &bound_column_ids;
	optional_ptr<StandardEntry> entry;
	virtual_column_map_t virtual_columns;

public:
	vector<ColumnIndex> &GetBoundColumnIds() { return bound_column_ids; }
	//! The binding of the column in the scan's output, adding it to the column list on first use.
	ColumnBinding GetColumnBinding(column_t column_index);
	BindResult Bind(ColumnRefExpression &colref, idx_t depth) override;
	optional_ptr<StandardEntry> GetStandardEntry() override;
	//! The table's missing-column message with up to five similar column names.
	ErrorData ColumnNotFoundError(const std::string &column_name) const override;
	//! The generated column's expression, rewritten to the names and the qualification this
	//! binding gives the table.
	unique_ptr<ParsedExpression> ExpandGeneratedColumn(const std::string &column_name);
};

//! The parameters of a macro or lambda being unfolded.
class DummyBinding : public Binding {
public:
	static constexpr const BindingType TYPE = BindingType::DUMMY;
	static constexpr const char *DUMMY_NAME_PREFIX = "0_macro_parameters";

	DummyBinding(vector<LogicalType> types, vector<std::string> names, std::string dummy_name);

	//! The argument expressions of the call being unfolded; set by whoever creates the binding.
	optional_ptr<vector<unique_ptr<ParsedExpression>>> arguments;
	std::string dummy_name;

public:
	//! InternalException "Column %s not found in bindings" for a missing name.
	BindResult Bind(ColumnRefExpression &colref, idx_t depth) override;
	BindResult Bind(LambdaRefExpression &colref, idx_t depth);
	//! A copy of the argument the parameter stands for, with the reference's alias.
	//! InternalException "Column %s not found in macro" for a missing name.
	unique_ptr<ParsedExpression> ParamToArg(ColumnRefExpression &colref);
};

//! The binding alias a qualified column reference names: the parts before the column.
//! InternalException unless the reference has 2 to 4 parts.
BindingAlias GetBindingAlias(const ColumnRefExpression &colref);

} // namespace vellum
