#pragma once

#include "vellum/function/function.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class ClientContext;
struct FunctionParameters;

enum class PragmaType : uint8_t {
	//! A bare name without parameters: PRAGMA version.
	PRAGMA_STATEMENT = 0,
	//! A call with an argument list: PRAGMA table_info('t').
	PRAGMA_CALL = 1
};

//! Returns SQL text that runs in place of the PRAGMA.
typedef std::string (*pragma_query_t)(ClientContext &context, const FunctionParameters &parameters);
//! Performs the PRAGMA directly.
typedef void (*pragma_function_t)(ClientContext &context, const FunctionParameters &parameters);

//! A PRAGMA overload: either a query pragma, whose `query` produces SQL that runs instead, or a
//! plain pragma, whose `function` acts directly.
class PragmaFunction : public SimpleNamedParameterFunction {
public:
	PragmaFunction(std::string name, PragmaType pragma_type, pragma_query_t query, pragma_function_t function,
	               vector<LogicalType> arguments, LogicalType varargs);
	~PragmaFunction() override;

	PragmaFunction(const PragmaFunction &other) = default;
	PragmaFunction(PragmaFunction &&other) = default;
	PragmaFunction &operator=(const PragmaFunction &other) = default;
	PragmaFunction &operator=(PragmaFunction &&other) = default;

	//! A PRAGMA_CALL whose query callback produces the SQL to run.
	static PragmaFunction PragmaCall(const std::string &name, pragma_query_t query, vector<LogicalType> arguments,
	                                 LogicalType varargs = LogicalType(LogicalTypeId::INVALID));
	//! A PRAGMA_CALL that acts directly.
	static PragmaFunction PragmaCall(const std::string &name, pragma_function_t function,
	                                 vector<LogicalType> arguments,
	                                 LogicalType varargs = LogicalType(LogicalTypeId::INVALID));
	//! A PRAGMA_STATEMENT without parameters whose query callback produces the SQL to run.
	static PragmaFunction PragmaStatement(const std::string &name, pragma_query_t query);
	//! A PRAGMA_STATEMENT without parameters that acts directly.
	static PragmaFunction PragmaStatement(const std::string &name, pragma_function_t function);

	PragmaType type;
	//! May be null.
	pragma_query_t query;
	//! May be null.
	pragma_function_t function;
	//! A map of its own beside the base class's, which ToString reads.
	named_parameter_type_map_t named_parameters;

public:
	//! "PRAGMA name" for a statement, "PRAGMA " and the named-parameter call text for a call.
	std::string ToString() const override;
};

} // namespace vellum
