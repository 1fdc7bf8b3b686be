#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

//! What a PRAGMA says: the pragma's name and its positional and named arguments, unevaluated.
struct PragmaInfo : public ParseInfo {
	static constexpr const ParseInfoType TYPE = ParseInfoType::PRAGMA_INFO;

	PragmaInfo() : ParseInfo(TYPE) {}

	std::string name;
	vector<unique_ptr<ParsedExpression>> parameters;
	case_insensitive_map_t<unique_ptr<ParsedExpression>> named_parameters;

public:
	unique_ptr<PragmaInfo> Copy() const;
	//! "PRAGMA name(1, 'a');"; the named arguments are not printed.
	std::string ToString() const;
};

} // namespace vellum
