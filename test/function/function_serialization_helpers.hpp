#pragma once

#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/function/scalar_function.hpp"
#include "vellum/main/client_context.hpp"

#include <gtest/gtest.h>

#include <vector>

// Writing the bind data of a bound call through its record's serialize hook and reading it back
// through the deserialize hook, as a plan that holds the call would.

namespace vellum {
namespace function_test {

inline std::vector<data_t> SerializeBindData(const ScalarFunction &function, optional_ptr<FunctionData> bind_data) {
	MemoryStream stream(64);
	BinarySerializer serializer(stream);
	serializer.OnObjectBegin();
	function.serialize(serializer, bind_data, function);
	serializer.OnObjectEnd();
	return std::vector<data_t>(stream.GetData(), stream.GetData() + stream.GetPosition());
}

inline unique_ptr<FunctionData> DeserializeBindData(ClientContext &context, ScalarFunction &function,
                                                    const std::vector<data_t> &bytes) {
	auto copy = bytes;
	MemoryStream stream(copy.data(), copy.size());
	BinaryDeserializer deserializer(stream);
	deserializer.Set<ClientContext &>(context);
	deserializer.OnObjectBegin();
	auto result = function.deserialize(deserializer, function);
	deserializer.OnObjectEnd();
	EXPECT_EQ(stream.GetPosition(), bytes.size()) << "not every byte of the bind data was read";
	return result;
}

} // namespace function_test
} // namespace vellum
