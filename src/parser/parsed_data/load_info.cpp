#include "vellum/parser/parsed_data/load_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

unique_ptr<LoadInfo> LoadInfo::Copy() const {
	auto result = make_uniq<LoadInfo>();
	result->filename = filename;
	result->repository = repository;
	result->repo_is_alias = repo_is_alias;
	result->version = version;
	result->load_type = load_type;
	return result;
}

std::string LoadInfo::ToString() const {
	std::string result;
	switch (load_type) {
	case LoadType::LOAD:
		result = "LOAD";
		break;
	case LoadType::INSTALL:
		result = "INSTALL";
		break;
	case LoadType::FORCE_INSTALL:
		result = "FORCE INSTALL";
		break;
	default:
		throw InternalException("ToString for LoadType with type: %s not implemented",
		                        std::to_string(static_cast<int>(load_type)));
	}
	result += " " + KeywordHelper::WriteQuoted(filename, '\'');
	if (!repository.empty()) {
		result += " FROM ";
		result += repo_is_alias ? KeywordHelper::WriteOptionallyQuoted(repository)
		                        : KeywordHelper::WriteQuoted(repository, '\'');
	}
	return result + ";";
}

} // namespace vellum
