// The bridge operations of the host's PDF (see pdf_service.hpp).
#pragma once
#include <map>
#include <string>

#include "operations.hpp"

namespace pelverin {

const std::map<std::string, Operation>& pdfOperations();

}  // namespace pelverin
