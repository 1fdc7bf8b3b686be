#include "vellum/parser/parsed_data/alter_scalar_function_info.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

AlterScalarFunctionInfo::AlterScalarFunctionInfo(AlterScalarFunctionType type, AlterEntryData data)
    : AlterInfo(AlterType::ALTER_SCALAR_FUNCTION, std::move(data.catalog), std::move(data.schema), std::move(data.name),
                data.if_not_found),
      alter_scalar_function_type(type) {}

AlterScalarFunctionInfo::~AlterScalarFunctionInfo() = default;

AddScalarFunctionOverloadInfo::AddScalarFunctionOverloadInfo(AlterEntryData data,
                                                             unique_ptr<CreateScalarFunctionInfo> new_overloads)
    : AlterScalarFunctionInfo(AlterScalarFunctionType::ADD_FUNCTION_OVERLOADS, std::move(data)),
      new_overloads(std::move(new_overloads)) {
	allow_internal = true;
}

AddScalarFunctionOverloadInfo::~AddScalarFunctionOverloadInfo() = default;

unique_ptr<AlterInfo> AddScalarFunctionOverloadInfo::Copy() const {
	auto copy = new_overloads->Copy();
	auto typed_copy = unique_ptr<CreateScalarFunctionInfo>(static_cast<CreateScalarFunctionInfo *>(copy.release()));
	return make_uniq<AddScalarFunctionOverloadInfo>(GetAlterEntryData(), std::move(typed_copy));
}

std::string AddScalarFunctionOverloadInfo::ToString() const {
	throw NotImplementedException("NOT PARSABLE CURRENTLY");
}

} // namespace vellum
