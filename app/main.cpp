// The game's entry point; start-up itself lives in the app library so tests can drive it.
int main(int argc, char** argv)
{
    return 0;
}
