#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/on_create_conflict.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>
#include <map>

namespace vellum {

//! What an ATTACH statement names: the database's name and path, its options and what to do
//! when the name is taken.
struct AttachInfo : public ParseInfo {
	static constexpr const ParseInfoType TYPE = ParseInfoType::ATTACH_INFO;

	AttachInfo() : ParseInfo(TYPE) {}

	//! Empty when the statement named none; derived from the path then.
	std::string name;
	std::string path;
	//! The options as written, evaluated into `options` by the binder.
	case_insensitive_map_t<unique_ptr<ParsedExpression>> parsed_options;
	//! Options whose values are constants; keys compared exactly, kept sorted so that printing is stable.
	std::map<std::string, Value> options;
	OnCreateConflict on_conflict = OnCreateConflict::ERROR_ON_CONFLICT;

public:
	unique_ptr<AttachInfo> Copy() const;
	//! "ATTACH [IF NOT EXISTS | OR REPLACE] DATABASE 'path' [AS name] [(options)];".
	std::string ToString() const;
};

} // namespace vellum
