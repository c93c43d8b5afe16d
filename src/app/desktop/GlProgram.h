#pragma once
#include <string>

namespace ct::desktop {

// A linked vertex + fragment shader pair. Owns the program object.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
  unsigned id() const { return program_; }
  int uniform(const char* name) const;

 private:
  unsigned program_ = 0;
};

}  // namespace ct::desktop
