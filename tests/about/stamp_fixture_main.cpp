// A program that does nothing; the build gives it a version record or none.
int main()
{
    return 0;
}
