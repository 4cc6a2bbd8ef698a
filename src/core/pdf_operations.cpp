#include "pdf_operations.hpp"

#include "pdf_compose.hpp"
#include "pdf_service.hpp"

namespace pelverin {

using nlohmann::json;

namespace {

PdfService& service(HostState& s) {
  if (!s.pdf) throw Refusal("This host cannot make PDFs");
  return *s.pdf;
}

std::string textArg(const json& args, const char* name, const char* op) {
  if (args.is_object() && args.contains(name) && args[name].is_string()) return args[name].get<std::string>();
  throw Refusal(std::string("Invalid argument to ") + op + ": " + name + " must be text");
}

json begin(const json&, HostState& s) {
  service(s).begin();
  return nullptr;
}

json addImage(const json& args, HostState& s) {
  if (!args.is_object() || !args.contains("id") || !args["id"].is_number_unsigned() || args["id"].get<std::uint64_t>() == 0 ||
      args["id"].get<std::uint64_t>() > 0xFFFFFF)
    throw Refusal("Invalid argument to hostPdfAddImage: id must be a whole number from 1 to 16777215");
  auto [width, height] = service(s).addImage(args["id"].get<std::uint32_t>(), textArg(args, "data", "hostPdfAddImage"));
  return {{"width", width}, {"height", height}};
}

json save(const json& args, HostState& s) {
  std::string path = textArg(args, "path", "hostPdfSave");
  auto allowed = s.fileScope.check(path);
  if (!allowed) throw Refusal("Forbidden path: " + path + " (only files and folders picked in a dialog or dropped on the window can be used)");
  return {{"pages", service(s).save(*allowed)}};
}

json print(const json& args, HostState& s) {
  std::string title = args.is_object() && args.contains("title") && args["title"].is_string() ? args["title"].get<std::string>() : "";
  return service(s).print(title);
}

json progress(const json&, HostState& s) {
  PdfProgress p = service(s).progress();
  return {{"stage", p.stage}, {"done", p.done}, {"total", p.total}};
}

json cancel(const json&, HostState& s) {
  service(s).cancel();
  return nullptr;
}

}  // namespace

const std::map<std::string, Operation>& pdfOperations() {
  static const std::map<std::string, Operation> table = {
      {"hostPdfBegin", begin},       {"hostPdfAddImage", addImage}, {"hostPdfSave", save},
      {"hostPdfPrint", print},       {"hostPdfProgress", progress}, {"hostPdfCancel", cancel},
  };
  return table;
}

}  // namespace pelverin
