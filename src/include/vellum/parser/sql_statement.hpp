#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/statement_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <string>

namespace vellum {

//! The base of every parsed statement: its kind, where it stands in the SQL
//! text it was parsed from, its own text and its named parameters.
class SQLStatement {
public:
	explicit SQLStatement(StatementType type) : type(type) {}
	virtual ~SQLStatement() = default;

	StatementType type;
	//! Offset of the statement's first character in the parsed text.
	idx_t statement_location = 0;
	//! Number of characters of the statement's text.
	idx_t statement_length = 0;
	//! Named parameters ($name) and their parameter indexes.
	case_insensitive_map_t<idx_t> named_param_map;
	//! The statement's own SQL text.
	std::string query_text;

public:
	virtual std::string ToString() const = 0;
	virtual unique_ptr<SQLStatement> Copy() const = 0;

	//! InternalException "Failed to cast statement to type - statement type
	//! mismatch" when the statement is not of the class.
	template <class TARGET>
	TARGET &Cast() {
		if (type != TARGET::TYPE) {
			throw InternalException("Failed to cast statement to type - statement type mismatch");
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (type != TARGET::TYPE) {
			throw InternalException("Failed to cast statement to type - statement type mismatch");
		}
		return static_cast<const TARGET &>(*this);
	}

protected:
	//! Copies all base fields; every subclass's copy constructor starts here.
	SQLStatement(const SQLStatement &other) = default;
};

} // namespace vellum
