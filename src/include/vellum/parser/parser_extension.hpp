#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/main/statement_properties.hpp"

#include <string>

namespace vellum {

class ClientContext;

//! What a parser extension says about a statement offered to it.
enum class ParserExtensionResultType : uint8_t {
	//! The statement is the extension's and it parsed it.
	PARSE_SUCCESSFUL = 0,
	//! The statement is not the extension's: show the grammar's error.
	DISPLAY_ORIGINAL_ERROR = 1,
	//! The statement is the extension's but wrong: show the extension's error.
	DISPLAY_EXTENSION_ERROR = 2
};

//! The extension's own object, of a type the extension derives; the parser
//! only passes it on.
struct ParserExtensionContext {
	virtual ~ParserExtensionContext() = default;
};

//! The extension's parsed form of one statement.
struct ParserExtensionParseData {
	virtual ~ParserExtensionParseData() = default;
	virtual unique_ptr<ParserExtensionParseData> Copy() const = 0;
	//! The statement as SQL text.
	virtual std::string ToString() const = 0;
};

//! The answer of an extension's parse function.
struct ParserExtensionOutcome {
	ParserExtensionOutcome() : type(ParserExtensionResultType::DISPLAY_ORIGINAL_ERROR) {}
	explicit ParserExtensionOutcome(unique_ptr<ParserExtensionParseData> parse_data_p)
	    : type(ParserExtensionResultType::PARSE_SUCCESSFUL), parse_data(std::move(parse_data_p)) {}
	ParserExtensionOutcome(std::string error_p, optional_idx error_location_p)
	    : type(ParserExtensionResultType::DISPLAY_EXTENSION_ERROR), error(std::move(error_p)),
	      error_location(error_location_p) {}

	ParserExtensionResultType type;
	//! Set with PARSE_SUCCESSFUL.
	unique_ptr<ParserExtensionParseData> parse_data;
	//! Set with DISPLAY_EXTENSION_ERROR.
	std::string error;
	optional_idx error_location;
};

//! What an extension's plan function makes of a statement it parsed: a table function that
//! carries the statement out, with its arguments, and the properties the statement has.
struct ParserExtensionPlanResult {
	ParserExtensionPlanResult() : requires_valid_transaction(true), return_type(StatementReturnType::QUERY_RESULT) {}

	//! Bound with `parameters` as the statement's plan.
	TableFunction function;
	vector<Value> parameters;
	//! The catalogs the statement modifies.
	std::unordered_map<std::string, StatementProperties::CatalogIdentity> modified_databases;
	bool requires_valid_transaction;
	StatementReturnType return_type;
};

typedef ParserExtensionOutcome (*parse_function_t)(ParserExtensionContext *info, const std::string &query);
typedef ParserExtensionPlanResult (*plan_function_t)(ParserExtensionContext *info, ClientContext &context,
                                                     unique_ptr<ParserExtensionParseData> parse_data);

//! A registered parser extension: statements of its own syntax. The database
//! configuration owns the list; records are copied by value (the functions
//! copied, the context shared).
struct ParserExtension {
	//! Tried on a statement that the grammar rejects.
	parse_function_t parse_callback = nullptr;
	//! Plans the extension's statements when they are bound.
	plan_function_t plan_callback = nullptr;
	shared_ptr<ParserExtensionContext> info;
};

} // namespace vellum
