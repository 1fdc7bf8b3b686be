#pragma once

#include "vellum/common/enums/on_create_conflict.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"

#include <map>
#include <string>

namespace vellum {

//! What an ATTACH statement names: the database's name and path, its options and what to do
//! when the name is taken.
//!
//! Least form: the fields that attaching reads; copying, printing and serializing come with
//! the syntax tree's ATTACH statement.
struct AttachInfo : public ParseInfo {
	static constexpr const ParseInfoType TYPE = ParseInfoType::ATTACH_INFO;

	AttachInfo() : ParseInfo(TYPE) {}

	//! Empty when the statement named none; derived from the path then.
	std::string name;
	std::string path;
	std::map<std::string, Value> options;
	OnCreateConflict on_conflict = OnCreateConflict::ERROR_ON_CONFLICT;
};

} // namespace vellum
