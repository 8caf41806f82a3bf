#include <cstdio>

int main() {
  std::puts("lumidell");
  return 0;
}
